/*
 * Does the editor's text commands on plain lists of lines, plus two that collect verses and words.
 * The line functions change the caller's list in place. FixNotVerbs locates the verb in a row and
 * leaves its wording to ModernVerb. AddToUserVerseList changes the shared KyvTypes::UserVerseList,
 * while AddItemToList loads a list file, appends to it and writes it back.
 */
#include "notes/BasicEdCommands.h"

#include "compiler/BMChkVrs.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "engine/CommonModuleQueries.h"
#include "notes/AutoFormatHooks.h"
#include "notes/BasicEdLines.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"

#include <QFileInfo>

namespace BasicEd {

void Preformat(const QString &Sender, QStringList &Lines)
{
    ReplaceHtmlCodesWithKYVCodes(Lines);
    // The Greek and Hebrew converter works on a TStringList, so the lines go into one and are
    // copied back afterwards.
    TStringList lines;
    lines.SetLines(Lines);
    GrkHeb::ConvertUnicodeToKyvGreekHebrew(lines, Sender, true);
    Lines = lines.ToQStringList();
}

bool RemoveIgnoreLines(QStringList &Lines, int &Row)
{
    bool removed = false;
    // Runs from the end so that a removal does not shift rows still to be visited.
    for (int i = int(Lines.size()) - 1; i >= 0; --i)
        if (Lines[i].startsWith(QLatin1String("//*"))) {
            Lines.removeAt(i);
            // With Row 5 and ignore lines at 1 and 3, Row goes to 4 and then 3, still on the same
            // text. If Row is itself an ignore line, it stays and then points at the line that
            // followed.
            if (Row > i)
                --Row;
            removed = true;
        }
    // Needed when the last row was deleted; an empty list gives Row 0, although there is no such
    // line.
    Row = qBound(0, Row, qMax(0, int(Lines.size()) - 1));
    return removed;
}

bool RemoveHypenAndParagraphMarkers(QStringList &Lines)
{
    // Comparing with a copy also catches what the AddParagraphNumbers hook changed, as its call
    // yields no result here.
    const QStringList before = Lines;
    bool marked = false;
    for (const QString &line : Lines)
        marked = marked || line.contains(QLatin1String("$$"));
    if (marked)
        AutoFmt::AutoFormatHooks().AddParagraphNumbers(Lines, 0);
    for (QString &line : Lines)
        line.replace(QStringLiteral("~!~"), QStringLiteral("-"));
    return Lines != before;
}

// ---------------------------------------------------------------- Fix X Not Verbs

QString ModernVerb(const QString &Verb, QString &Auxiliary)
{
    // Irregular forms become invented regular ones that the suffix rules below can cut: "knew"
    // turns into "knowed" and ends as "know" with "did", "said" goes through "sayed" to "say".
    QString verb = Verb;
    if (verb == QLatin1String("knew"))
        verb = QStringLiteral("knowed");
    else if (verb == QLatin1String("has"))
        verb = QStringLiteral("have");
    else if (verb == QLatin1String("said"))
        verb = QStringLiteral("sayed");
    Auxiliary = QStringLiteral("do");
    if (verb.endsWith(QLatin1String("eth"))) {
        // Only "th" is cut, so "loveth" gives "love".
        verb.chop(2);
        Auxiliary = QStringLiteral("does");
    } else if (verb.endsWith(u's')) {
        verb.chop(1);
        Auxiliary = QStringLiteral("does");
    } else if (verb.endsWith(QLatin1String("ed")) && !(verb.size() >= 3 && verb[verb.size() - 3] == u'e')) {
        // "walked" gives "walk"; a word in "eed" such as "need" is kept whole by the test above
        // and takes "do".
        verb.chop(2);
        Auxiliary = QStringLiteral("did");
    }
    if (verb == QLatin1String("had")) {
        verb = QStringLiteral("have");
        Auxiliary = QStringLiteral("did");
    }
    return verb;
}

bool FixNotVerbs(QStringList &Lines, int StartRow, int StartColumn, int EndRow, int EndColumn)
{
    if (StartRow < 0 || EndRow < StartRow || EndRow >= Lines.size())
        return false;
    if (EndRow != StartRow && StartRow + 1 < Lines.size()) {
        // The word the selection starts with joins the row below.
        QString &first = Lines[StartRow];
        // Everything after the last blank at or before the start column moves down. "and he knew"
        // with StartColumn 8 finds the blank at 6, leaves "and he" and puts "knew " in front of
        // the next row.
        const int blank = int(first.lastIndexOf(u' ', qBound(0, StartColumn - 1, int(first.size()) - 1)));
        const QString word = first.mid(blank + 1).trimmed();
        if (!word.isEmpty()) {
            // Without a blank, blank is -1 and left(-1) would return the whole row, so that case
            // is turned into an empty row.
            first = first.left(qMax(blank, 0)).trimmed().isEmpty() ? QString() : first.left(blank);
            Lines[StartRow + 1] = word + u' ' + Lines[StartRow + 1];
            // The end column must follow its text: "knew" and its blank shift it by 5.
            if (EndRow == StartRow + 1)
                EndColumn += int(word.size()) + 1;
        }
    }
    QString row = Lines[EndRow];
    const QString apostrophe = QStringLiteral("Jesus\u2019");
    // Reaches a little past the end column, so a keyword starting just after the selection still
    // counts. An empty row gives -1 and is refused.
    const int from = qMin(EndColumn + 1, int(row.size()) - 1);
    if (from < 0)
        return false;
    const int notAt = int(row.lastIndexOf(QLatin1String("not"), from));
    const int jesusAt = int(row.lastIndexOf(apostrophe, from));
    // The keyword further right, thus nearest the selection's end, wins.
    const bool jesus = jesusAt > notAt;
    const int keyword = jesus ? jesusAt : notAt;
    // Covers a missing keyword (-1) and one at the start of the row, which has no verb before it.
    if (keyword <= 0)
        return false;
    int wordEnd = keyword;
    while (wordEnd > 0 && row[wordEnd - 1].isSpace())
        --wordEnd;
    int wordStart = wordEnd;
    while (wordStart > 0 && !row[wordStart - 1].isSpace())
        --wordStart;
    QString verb = row.mid(wordStart, wordEnd - wordStart);
    if (verb.isEmpty())
        return false;
    // ModernVerb compares lower-case forms, so the capital is taken off here and given to the
    // auxiliary: "Knew not him" becomes "Did not know him".
    const bool capital = verb[0].isUpper();
    if (capital)
        verb[0] = verb[0].toLower();
    QString auxiliary;
    verb = ModernVerb(verb, auxiliary);
    QString phrase;
    if (jesus) {
        // "loves Jesus’" becomes "the love of Jesus"; the auxiliary is not used.
        phrase = QStringLiteral("the ") + verb + QStringLiteral(" of Jesus");
    } else {
        if (capital)
            auxiliary[0] = auxiliary[0].toUpper();
        phrase = auxiliary + QStringLiteral(" not ") + verb;
    }
    const int keywordEnd = keyword + int(jesus ? apostrophe.size() : 3);
    row = row.left(wordStart) + phrase + row.mid(keywordEnd);
    Lines[EndRow] = row;
    return true;
}

// ---------------------------------------------------------------- small commands

QString ShowHexText(const QString &Selected)
{
    // Counted in UTF-16 units: a character above U+FFFF takes two of the 31 places and shows as
    // two groups of digits. "A" gives "<A> = 0041".
    const QString text = Selected.left(31);
    QString hex;
    for (QChar c : text)
        hex += u' ' + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return u'<' + text + QStringLiteral("> =") + hex;
}

int AddToUserVerseList(const QString &Text, bool Replace)
{
    TVerseListArray &list = KyvTypes::UserVerseList;
    // Element 0 holds the number of verses after it. This runs before Text is read, so Replace
    // empties the list even when no verse is cited.
    if (Replace || list.isEmpty())
        list = TVerseListArray{0};
    TVerseListArray verses;
    if (!Common::GetVersesFromNote(Text, verses) || verses.isEmpty())
        return 0;
    // Bounded by the array's real size, so a larger count in element 0 cannot lead past its end.
    const int count = qMin(int(verses.value(0)), int(verses.size()) - 1);
    for (int i = 1; i <= count; ++i)
        list.append(verses[i]);
    // Recomputed from the size, which covers the old verses and the new ones.
    list[0] = int(list.size()) - 1;
    return count;
}

QString AddItemToList(const TWorkSpace &WorkSpace, const QString &ListName, const QString &Word)
{
    const QString word = Word.trimmed();
    if (word.isEmpty())
        return QString();
    const QString fileName = BMChkVrs::GetFileNameForList(WorkSpace.NoteType, WorkSpace.NotePtr, ListName);
    TStringList list;
    if (QFileInfo(fileName).isFile())
        StrngLst::LoadFromFile(list, fileName);
    // A word with a blank in it is quoted, as the list's reader takes it.
    const QString token = word.contains(u' ') ? u'"' + word + u'"' : word;
    // The word is paired with itself: living water is stored as "living water" "living water",
    // quotes included.
    list.Add(token + u' ' + token);
    if (!StrngLst::SaveToFile(list, fileName, false)) {
        IOLib::SignalContinue(QStringLiteral("BasicEd.AddItemToList: ") + fileName + QStringLiteral(" not saved"));
        return QString();
    }
    return fileName;
}

} // namespace BasicEd
