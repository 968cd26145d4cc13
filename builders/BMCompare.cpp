#include "builders/BMCompare.h"

#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "platform/StringList.h"

namespace BMCompare {

namespace {

// Module pointer and kind of an active module named Abbreviation.
bool findModule(const QString &abbreviation, TNoteType &type, TNotePtr &ptr)
{
    if (!BibleFil::BibleCtl || !BibleFil::BibleCtl->FindModule(abbreviation))
        return false;
    type = BibleFil::BibleCtl->GetModuleNoteType();
    ptr = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    return true;
}

} // namespace

QString ExpandBookAbbreviations(const QString &linkText)
{
    QString text = linkText;
    text.replace(QLatin1String("-"), QLatin1String(" - "));
    DLLCalls::TSavedModule saved;
    DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, KyvTypes::DataBaseOptions, 0);
    // Token by token: a book abbreviation that is also part of a later token
    // ("Jn" in "1Jn") is not touched there.
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A link may run over a line break of the note.
        if (text[pos] == u' ' || text[pos] == u'\n') {
            out += text[pos++];
            continue;
        }
        const qsizetype start = pos;
        while (pos < text.size() && text[pos] != u' ' && text[pos] != u'\n')
            ++pos;
        const QString token = text.mid(start, pos - start);
        if (token.startsWith(u'/')) {
            const QString abbreviation = token.mid(1);
            out += "(" + abbreviation + ")";
            TNoteType type;
            TNotePtr ptr;
            if (findModule(abbreviation, type, ptr))
                DLLCalls::SetMdsPtr(type, ptr, KyvTypes::DataBaseOptions, 0);
        } else {
            QString name = BibleDat::BookAbrToBookName(token);
            // The look-up puts a blank after a leading digit of any answer,
            // also of a chapter and verse it did not find ("1:1").
            if (name.size() == token.size() + 1 && name.left(1) + name.mid(2) == token)
                name = token;
            out += name;
        }
    }
    out.replace(QLatin1String(" - "), QLatin1String("-"));
    return out;
}

QString ExpandBookAbbreviationsInText(const QString &source)
{
    QString text = source;
    for (qsizetype p = text.lastIndexOf(u'#'); p >= 0; p = p > 0 ? text.lastIndexOf(u'#', p - 1) : -1) {
        if (p < 2)
            break;
        const QString pair = text.mid(p - 2, 2);
        const qsizetype end = text.indexOf(pair, p + 1);
        if (end < 0)
            continue;
        const QString link = text.mid(p + 1, end - (p + 1));
        const QString expanded = ExpandBookAbbreviations(link);
        if (expanded != link)
            text.replace(p + 1, link.size(), expanded);
    }
    return text;
}

void ExpandBookAbbreviations(TStringList &lines)
{
    const QStringList before = lines.ToQStringList();
    const QString text = before.join(u'\n');
    if (!text.contains(u'#'))
        return;
    const QString expanded = ExpandBookAbbreviationsInText(text);
    if (expanded == text)
        return;
    const QStringList after = expanded.split(u'\n');
    if (after.size() == before.size()) {
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                lines.Put(i, after[i]);
    } else {
        lines.SetLines(after);
    }
}

} // namespace BMCompare
