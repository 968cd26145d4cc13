// The extractors of unit Common that read through the engine: the verses of
// a note's links, the Strong's numbers of a verse, the title mark of an item.
#include "engine/CommonModuleQueries.h"

#include "core/DllMisc.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

#include <climits>

namespace Common {

namespace {

const QString Bold = QStringLiteral("\\\\");
const QString LinkOpen = QStringLiteral("\\\\#");

// The texts of the note's links ("\\#" ... "\\"), joined; a link holding
// "/" (a version switch) is left out.
QString LinkTexts(const QString &text)
{
    QString references, collected;
    bool open = false;
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, 3) == LinkOpen) {
            open = true;
            collected.clear();
            i += 3;
        } else if (text.mid(i, 2) == Bold) {
            if (open && !collected.contains(u'/'))
                references += u' ' + collected;
            open = false;
            i += 2;
        } else {
            if (open)
                collected += text.at(i);
            ++i;
        }
    }
    if (open && !collected.contains(u'/'))
        references += collected;
    return references;
}

// The leading digits of a token as a number; false when they do not fit.
bool LeadingNumber(const QString &token, int &number)
{
    qint64 value = 0;
    for (QChar c : token) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > INT_MAX)
            return false;
    }
    number = int(value);
    return true;
}

} // namespace

bool GetVersesFromNote(const QString &noteText, TVerseListArray &verses)
{
    QString text = noteText;
    text.replace(QStringLiteral("\\@"), Bold);
    if (!text.contains(Bold)) {
        text.replace(u'{', Bold);
        text.replace(u'}', Bold);
    }
    verses = {0};
    QString references = LinkTexts(text);
    for (QChar &c : references)
        if (c == u'\\' || c == u'#' || c == u'\r' || c == u'\n')
            c = u' ';
    THT ht;
    if (!HTPARSE(u'#' + references, ht, GRK, 0, 0))
        return false;
    HTCOPY(verses, ht);
    return true;
}

QList<int> GetStrongsNumbersFromBible(const QString &module, int verseNo)
{
    QList<int> numbers;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    if (!catalogue.FindModule(module)) {
        catalogue.EndAccess();
        return numbers;
    }
    const TNoteType noteType = catalogue.GetModuleNoteType();
    const TNotePtr notePtr = catalogue.GetModuleNotePtr();
    catalogue.EndAccess();
    TStringList lines;
    QString header;
    if (!DLLNotes::NoteTextRead(noteType, notePtr, verseNo, header, lines))
        return numbers;
    QString text = lines.ToQStringList().join(u' ');
    for (QChar &c : text)
        if (c == u'"' || c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201C) || c == QChar(0x201D))
            c = u' ';
    for (int i = 1;; ++i) {
        const QString token = DllMisc::Token(text, i);
        if (token.isEmpty())
            break;
        int number = 0;
        // A run of digits too long for a number is no Strong's number.
        if (token.front().isDigit() && LeadingNumber(token, number))
            numbers.append(number);
    }
    return numbers;
}

QString FmtTitle(TNotePtr versionPtr, TNoteType noteType, TNotePtr notePtr, int n)
{
    const auto reference = [&] {
        return DLLCalls::VrsToRef(VSN, versionPtr, n, ModuleQueryHooks().MenuCaptions());
    };
    switch (noteType) {
    case GRK: return u'<' + QString::number(n) + u'>';
    case HEB: return QStringLiteral("<0") + QString::number(n) + u'>';
    case TPC: return QStringLiteral("<@") + QString::number(n) + u'>';
    case NTS: return u'<' + reference() + u'@' + QString::number(DLLNotes::NoteMap(NTS, notePtr, n)) + u'>';
    case VSN: return u'<' + reference() + u'>';
    default: return QString();
    }
}

} // namespace Common
