/*
 * Inserts trace calls into source text line by line, without parsing the language. Each line is
 * reduced to its first two words and the column of the first, and these drive a small state: the
 * current module name and the routine whose block is awaited or open. Old trace calls are removed
 * first, so a repeated run does not pile them up. The project routines load each file, pass its
 * lines through AddStackTrace and save those that changed, keeping the file's style of line ends.
 */
#include "compiler/BmCS2Source.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/IOLibSignal.h"
#include "core/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace BmCS2Source {

namespace {

struct TLineWords {
    QString first, second;
    int column = 0;   // 1-based column where the first word begins; 0 for a blank line
};

// Splits off the first two words of a line. A semicolon becomes a blank rather than being deleted,
// so columns do not shift and "end;" compares equal to "end", while "end." keeps its dot and can
// be told apart as the module's end. A line with one word leaves the second empty.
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

// An empty keyword matches nothing; otherwise a language without, say, an initialization part
// would match every blank line.
bool is(const QString &word, const QString &keyword)
{
    return !keyword.isEmpty() && word.compare(keyword, Qt::CaseInsensitive) == 0;
}

// The routine's own name: before its parameter list, after its class.
QString routineName(const QString &word)
{
    // Cuts at the parenthesis first, so that a dot inside the parameters cannot be taken for the
    // class separator: "TForm.Show(A" gives "Show".
    QString name = word.left(word.indexOf(u'(') < 0 ? word.size() : word.indexOf(u'('));
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

} // namespace

bool AddStackTrace(QStringList &lines, int &count, const TStackTraceKeywords &keywords)
{
    // The result compares whole texts, so a file that already held exactly these calls is reported
    // as unchanged, although its entry calls are still added to the count.
    const QStringList before = lines;
    // Goes backwards so that a removal does not shift the lines still to be checked. The trace
    // name must not be empty, since every word contains the empty string and all lines would go.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (wordsOf(lines[i]).first.contains(keywords.TraceCall))
            lines.removeAt(i);

    const QString indent = QStringLiteral("   ");
    QString module;
    QString pending;
    // The last line is not examined, and the size is read afresh each time because the insertions
    // lengthen the list.
    for (qsizetype i = 0; i + 1 < lines.size();) {
        const TLineWords w = wordsOf(lines[i]);
        // Only blocks at the margin count as a routine's own; a nested "begin" indented by three
        // blanks has column 4 and is passed over.
        const bool atMargin = w.column == 1 || w.column == 2;
        if (is(w.first, keywords.ModuleEnd))
            break;
        if (is(w.first, keywords.Module)) {
            module = w.second;
        } else if (std::any_of(keywords.Routines.begin(), keywords.Routines.end(),
                               [&](const QString &k) { return is(w.first, k); })) {
            const QString routine = routineName(w.second);
            // A name containing "&" clears the pending routine, so neither its opening nor its
            // closing line gets a call.
            pending = routine.contains(u'&') ? QString() : module + u'.' + routine;
        } else if (is(w.first, keywords.Initialization)) {
            pending = module + u'.' + w.first;
        } else if (is(w.first, keywords.BlockOpen) && !pending.isEmpty() && atMargin) {
            // The entry call goes below the opening line, and the step of two passes both. The
            // pending name stays set, as the closing line needs it to know that a routine is open.
            lines.insert(i + 1, indent + keywords.TraceCall + "('" + pending + "')" + keywords.StatementEnd);
            ++count;
            i += 2;
            continue;
        } else if (is(w.first, keywords.BlockClose) && !pending.isEmpty() && atMargin) {
            // The exit call takes the closing line's place and pushes it down by one, so the step
            // of two lands behind the closing line. Clearing the name keeps a later closing line
            // from getting a call of its own.
            lines.insert(i, indent + keywords.TraceCall + keywords.StatementEnd);
            pending.clear();
            i += 2;
            continue;
        }
        ++i;
    }
    return lines != before;
}

const TStackTraceKeywords &ProjectKeywords()
{
    static const TStackTraceKeywords keywords{
        "unit", {"procedure", "function", "constructor"}, "initialization", "begin", "end", "end.", "StackTrace", ";"};
    return keywords;
}

bool AddStackTraceToSourceProject(const QString &sourceFolder, const QString &outputFolder,
                                  const TStackTraceKeywords &keywords, int &count)
{
    // Reset once here, because AddStackTrace adds to the count and the total runs over all files.
    count = 0;
    const QDir source(sourceFolder);
    if (sourceFolder.isEmpty() || outputFolder.isEmpty() || !source.exists()) {
        SysTool::SysLog(QStringLiteral("Stack Trace: no source folder <") + sourceFolder + u'>', miError);
        return false;
    }
    if (!QDir().mkpath(outputFolder)) {
        SysTool::SysLog(QStringLiteral("Stack Trace: the output folder cannot be made <") + outputFolder + u'>',
                        miError);
        return false;
    }
    const QStringList names =
        source.entryList({QStringLiteral("*.pas"), QStringLiteral("*.dpr")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    bool ok = true;
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("Smart")))
            continue;
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;   // a file that does not load is passed over
        const QByteArray bytes = file.readAll();
        // One CR LF anywhere makes the whole output use CR LF, so a file with mixed line ends
        // comes out uniform.
        const bool crlf = bytes.contains("\r\n");
        QStringList lines = QString::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("\r?\n")));
        // Splitting text that ends in a line break yields an extra empty last element. It is
        // dropped for the scan and the break is put back when saving, so the file ends as it did.
        const bool finalBreak = !lines.isEmpty() && lines.last().isEmpty();
        if (finalBreak)
            lines.removeLast();
        // An unchanged file is not copied, so the output folder receives only the files that
        // differ.
        if (!AddStackTrace(lines, count, keywords))
            continue;
        const QString ending = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QString text = lines.join(ending);
        if (finalBreak)
            text += ending;
        const QString target = QDir(outputFolder).filePath(name);
        // A failed write is logged and remembered, but the remaining files are still processed.
        if (!SafeSave::ReplaceFile(target, text.toUtf8())) {
            SysTool::SysLog(QStringLiteral("Stack Trace: cannot write <") + target + u'>', miError);
            ok = false;
        }
    }
    IOLib::SignalContinue(QStringLiteral("AddStackTraceToSourceProject Count = ") + QString::number(count),
                          Platform::TDialogType::Information);
    return ok;
}

bool AddStackTraceToSourceProject()
{
    int count = 0;
    if (!SystemTools) {
        // The main window's command without a runner has no folders to use.
        BuildServices::MessageBox(QStringLiteral("Stack Trace: no source folder <>"), QStringLiteral("Convert Text"),
                                  false);
        return false;
    }
    return AddStackTraceToSourceProject(SysTool::DirectoryName(SystemTools->SourcePathText),
                                        SysTool::DirectoryName(SystemTools->DestinationPathText), ProjectKeywords(),
                                        count);
}

} // namespace BmCS2Source
