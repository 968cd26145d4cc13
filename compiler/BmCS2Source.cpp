#include "compiler/BmCS2Source.h"

#include "compiler/SysTool.h"

#include <algorithm>

namespace BmCS2Source {

namespace {

struct TLineWords {
    QString first, second;
    int column = 0;   // 1-based column where the first word begins; 0 for a blank line
};

TLineWords wordsOf(QString line)
{
    line.replace(u';', u' ');
    TLineWords words;
    qsizetype at = 0;
    while (at < line.size() && line[at].isSpace())
        ++at;
    if (at == line.size())
        return words;
    words.column = int(at) + 1;
    qsizetype end = at;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    words.first = line.mid(at, end - at);
    at = end;
    while (at < line.size() && line[at].isSpace())
        ++at;
    end = at;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    words.second = line.mid(at, end - at);
    return words;
}

bool is(const QString &word, const QString &keyword)
{
    return !keyword.isEmpty() && word.compare(keyword, Qt::CaseInsensitive) == 0;
}

// The routine's own name: before its parameter list, after its class.
QString routineName(const QString &word)
{
    QString name = word.left(word.indexOf(u'(') < 0 ? word.size() : word.indexOf(u'('));
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

} // namespace

bool AddStackTrace(QStringList &lines, int &count, const TStackTraceKeywords &keywords)
{
    const QStringList before = lines;
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (wordsOf(lines[i]).first.contains(keywords.TraceCall))
            lines.removeAt(i);

    const QString indent = QStringLiteral("   ");
    QString module;
    QString pending;
    for (qsizetype i = 0; i + 1 < lines.size();) {
        const TLineWords w = wordsOf(lines[i]);
        const bool atMargin = w.column == 1 || w.column == 2;
        if (is(w.first, keywords.ModuleEnd))
            break;
        if (is(w.first, keywords.Module)) {
            module = w.second;
        } else if (std::any_of(keywords.Routines.begin(), keywords.Routines.end(),
                               [&](const QString &k) { return is(w.first, k); })) {
            const QString routine = routineName(w.second);
            pending = routine.contains(u'&') ? QString() : module + u'.' + routine;
        } else if (is(w.first, keywords.Initialization)) {
            pending = module + u'.' + w.first;
        } else if (is(w.first, keywords.BlockOpen) && !pending.isEmpty() && atMargin) {
            lines.insert(i + 1, indent + keywords.TraceCall + "('" + pending + "')" + keywords.StatementEnd);
            ++count;
            i += 2;
            continue;
        } else if (is(w.first, keywords.BlockClose) && !pending.isEmpty() && atMargin) {
            lines.insert(i, indent + keywords.TraceCall + keywords.StatementEnd);
            pending.clear();
            i += 2;
            continue;
        }
        ++i;
    }
    return lines != before;
}

bool AddStackTraceToSourceProject()
{
    SysTool::SysLog(QStringLiteral("Stack Trace: not available"), miError);
    return false;
}

} // namespace BmCS2Source
