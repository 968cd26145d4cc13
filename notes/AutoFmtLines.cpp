/*
 * Reworks the lines of a note in place: trims them, fences header lines, divides the text into
 * paragraphs and has each paragraph laid out by its kind. FormatParagraphs builds its own
 * paragraph map from the lines as they stand at the call. Two pairs of calls belong together:
 * blanks held by InsertBlankLinesAroundHeader come back through DeleteBlankLinesAroundHeader, and
 * lines moved out by HeaderExtract come back through HeaderRestore. Loops that insert or delete
 * while walking the rows run from the bottom up, so that rows still to be visited keep their
 * numbers.
 */
#include "notes/AutoFmtLines.h"

#include "compiler/BuildServices.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/ParagraphMarker.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/HebrewVerseMapping.h"
#include "notes/AutoFmtHooks.h"
#include "notes/AutoFmtRefs.h"
#include "platform/StringList.h"

#include <QFileInfo>

namespace AutoFmt {

using namespace NoteParagraph;

namespace {

// While a note is formatted, the blanks of its export header lines are held
// as U+00FF; a real U+00FF of such a line is held meanwhile by a
// noncharacter, which no text holds, so that it does not come back a blank.
constexpr QChar HeldBlank(0x00FF);
constexpr QChar HeldLiteral(0xFDD0);

bool IsBlank(const QString &Line) { return Line.trimmed().isEmpty(); }

QString RightTrimmed(QString Line)
{
    while (!Line.isEmpty() && Line.back().isSpace())
        Line.chop(1);
    return Line;
}

// An export header line, also while its blanks are held.
bool IsHeaderLine(const QString &Line)
{
    if (Common::IsBatchSeparator(Line))
        return true;
    const QString trimmed = Line.trimmed();
    // Once its blanks are held, a header reads "$$$" followed by U+00FF;
    // DeleteBlankLinesAroundHeader depends on this test to find it again.
    return trimmed.startsWith(QStringLiteral("$$$") + HeldBlank);
}

QString ModuleAbbreviation(TNoteType NoteType, TNotePtr NotePtr)
{
    // Empty without a BibleCtl, which makes FormatTopicalIndex leave the note alone.
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(NoteType, NotePtr) : QString();
}

// Footnote paragraphs are set small: "\!" before the word after the
// footnote marker and after the paragraph's last non-blank line.
void SetFootnoteSmall(TStringList &Lines, int First, int Last)
{
    const QString small = QStringLiteral("\\!");
    QString line = Lines[First];
    // Quotes must not open a quoted token while the words are counted.
    line.replace(u'"', QChar(0x0001));
    // A line indented by three blanks has no marker, so its first word is already text. Otherwise
    // word 1 is the marker: "* See note" gives at = 2 and becomes "* \!See note".
    const int word = line.startsWith(QLatin1String("   ")) ? 1 : 2;
    const int at = DllMisc::TokenPos(line, word) - 1; // TokenPos counts from 1
    // The look at the two characters already there keeps a second run from doubling the code.
    if (at >= 0 && line.mid(at, 2) != small)
        line.insert(at, small);
    line.replace(QChar(0x0001), u'"');
    Lines.Put(First, line);
    // Last may lie past the end of Lines, hence the clamp. In a footnote of one line the search
    // ends at First itself, which then carries both codes.
    for (int row = qMin(Last, Lines.Count() - 1); row >= First; --row) {
        if (IsBlank(Lines[row]))
            continue;
        const QString text = RightTrimmed(Lines[row]);
        if (!text.endsWith(small))
            Lines.Put(row, text + small);
        break;
    }
}

} // namespace

void StripLines(TStringList &Lines)
{
    for (int row = 0; row < Lines.Count(); ++row)
        Lines.Put(row, RightTrimmed(Lines[row]));
    // Of two empty neighbours the lower one goes, so a run shrinks to its top line. The trimming
    // above must come first, since isEmpty is false for a line of blanks.
    for (int row = Lines.Count() - 1; row > 0; --row)
        if (Lines[row].isEmpty() && Lines[row - 1].isEmpty())
            Lines.Delete(row);
    while (Lines.Count() > 0 && Lines[Lines.Count() - 1].isEmpty())
        Lines.Delete(Lines.Count() - 1);
    while (Lines.Count() > 0 && Lines[0].isEmpty())
        Lines.Delete(0);
}

void InsertBlankLinesAroundHeader(TStringList &Lines)
{
    // A spare empty row on top lets a header look at row - 1 without a bounds check. As it counts
    // as blank, no fence is put before a header that opens the note.
    Lines.Insert(0, QString());
    // Starts at the last row but one, so that row + 1 exists.
    for (int row = Lines.Count() - 2; row >= 1; --row) {
        if (!IsHeaderLine(Lines[row]))
            continue;
        QString line = Lines[row];
        // A real U+00FF has to move away first; after the next replacement it could not be told
        // from a held blank.
        line.replace(HeldBlank, HeldLiteral);
        line.replace(u' ', HeldBlank);
        Lines.Put(row, line);
        if (!IsBlank(Lines[row + 1]))
            Lines.Insert(row + 1, QString());
        if (!IsBlank(Lines[row - 1]))
            Lines.Insert(row, QString());
    }
    // The last line has no line after it to be fenced from, but its blanks
    // are held all the same.
    const int last = Lines.Count() - 1;
    if (last >= 1 && IsHeaderLine(Lines[last]) && !Lines[last].contains(HeldBlank)) {
        QString line = Lines[last];
        line.replace(HeldBlank, HeldLiteral);
        line.replace(u' ', HeldBlank);
        Lines.Put(last, line);
        if (!IsBlank(Lines[last - 1]))
            Lines.Insert(last, QString());
    }
    Lines.Delete(0);
}

void DeleteBlankLinesAroundHeader(TStringList &Lines)
{
    Lines.Insert(0, QString());
    for (int row = Lines.Count() - 1; row >= 1; --row) {
        if (!IsHeaderLine(Lines[row]))
            continue;
        QString line = Lines[row];
        // Held blanks must turn back before HeldLiteral does; the other way round, a real U+00FF
        // would end up as a blank too.
        line.replace(HeldBlank, u' ');
        line.replace(HeldLiteral, HeldBlank);
        Lines.Put(row, line);
        if (row + 1 < Lines.Count() && IsBlank(Lines[row + 1]))
            Lines.Delete(row + 1);
        // Row 0 is the spare row and has to last until the loop is done, so only rows from 1 on
        // are deleted.
        if (row - 1 >= 1 && IsBlank(Lines[row - 1])) {
            Lines.Delete(row - 1);
            // The header has moved up by one. Without this step the loop would visit it again and
            // turn its restored U+00FF into a blank.
            --row;
        }
    }
    if (Lines.Count() > 0 && Lines[0].isEmpty())
        Lines.Delete(0);
}

void DeleteBlankLineAfterParagraphNumber(TStringList &Lines)
{
    for (int row = Lines.Count() - 1; row >= 1; --row)
        if (Lines[row].isEmpty() && Common::IsParagraphNumber(Lines[row - 1]))
            Lines.Delete(row);
    for (int row = 0; row < Lines.Count(); ++row) {
        const QString &line = Lines[row];
        // A single leading blank is dropped, while two or more count as an indent and stay.
        if (line.startsWith(u' ') && !line.startsWith(QLatin1String("  ")))
            Lines.Put(row, line.mid(1));
    }
}

void FormatIndex(TStringList &Lines)
{
    // After a delete the marker sits at row - 1, the next row visited, so a whole run of blank
    // lines above it goes: with the marker at row 2 below two blank lines, rows 1 and 0 are both
    // deleted.
    for (int row = Lines.Count() - 1; row >= 1; --row)
        if (Common::IsNoteIndexMarker(Lines[row]) && IsBlank(Lines[row - 1]))
            Lines.Delete(row - 1);
}

// ------------------------------------------------------------------ paragraphs

void BuildParagraphMap(const TStringList &Lines, TParagraphs &Map)
{
    // Closes a paragraph each time IsParagraph reports a new one; kind and start describe the
    // paragraph still open. For the lines "A", "", "B", with breaks reported at rows 0 and 1, row
    // 1 closes the range 0 to 0, row 2 becomes the new start, and the final append adds 2 to 2.
    // Without lines the map is empty.
    Map.clear();
    const int count = Lines.Count();
    if (count == 0)
        return;
    TTextType kind = ttProse;
    int start = 0;
    int lineInParagraph = 0;
    for (int row = 0; row < count; ++row) {
        ++lineInParagraph;
        TTextType newKind = kind;
        if (!IsParagraph(Lines, lineInParagraph, row, newKind, kind))
            continue;
        if (row == 0) {
            // Nothing lies before the first line: it only decides the kind.
            kind = newKind;
        } else {
            Map.append({start, qMax(start, row - 1), kind});
            // Two opening entries over the same lines are one paragraph, and the later kind wins.
            if (Map.size() == 2 && Map[0].FirstLine == Map[1].FirstLine && Map[0].LastLine == Map[1].LastLine) {
                Map[0].TextType = Map[1].TextType;
                Map.removeLast();
            }
        }
        if (!IsBlank(Lines[row])) {
            kind = newKind;
            start = row;
        } else {
            // An empty line belongs to no paragraph; the next line opens one.
            ++row;
            if (row < count) {
                TTextType next = kind;
                // The opening line is classified here because the loop's own step then goes past
                // it.
                IsParagraph(Lines, 1, row, next, kind);
                kind = next;
            }
            start = qMin(row, count - 1);
        }
        lineInParagraph = 1;
    }
    // The paragraph still open at the end meets no further break, so it is closed here.
    const TParagraph last{start, count - 1, kind};
    if (Map.isEmpty() || !(Map.back() == last))
        Map.append(last);
}

void FormatParagraphs(TWorkSpace &WorkSpace, TStringList &Lines)
{
    const bool hebrewMapping = HebrewVerseMapping::IsHebrewVerseMapping(Lines);
    TParagraphs map;
    BuildParagraphMap(Lines, map);
    // Reflow and inserted blank lines can change the number of rows. Going from the last paragraph
    // to the first keeps those changes below the ranges that are still to be used.
    for (qsizetype p = map.size() - 1; p >= 0; --p) {
        const TParagraph &paragraph = map[p];
        int first = paragraph.FirstLine;
        if (first >= Lines.Count())
            continue;
        // The number line itself is not formatted; work begins on the line after it.
        if (Common::IsParagraphNumber(Lines[first]))
            ++first;
        if (first >= Lines.Count() || Common::IsNoteIndexMarker(Lines[first]))
            continue;
        const int last = p == map.size() - 1 ? Lines.Count() - 1 : qMin(paragraph.LastLine, Lines.Count() - 1);
        switch (paragraph.TextType) {
        case ttFootNote:
        case ttProse:
        case ttQuote:
            AutoFmtHooks.Edit_FormFmt(WorkSpace, Lines, first, paragraph.TextType, WorkSpace.AssociatedBibleVersion,
                                      true, hebrewMapping);
            break;
        case ttPoetry:
            // Poetry keeps its line breaks: each line is handled by itself and put back in its own
            // row.
            for (int row = first; row <= last && row < Lines.Count(); ++row)
                Lines.Put(row, HyperTextVerses(Lines[row], WorkSpace.AssociatedBibleVersion, WorkSpace.NoteType,
                                               WorkSpace.NotePtr, WorkSpace.NoteNmbr, false));
            break;
        default:
            break;
        }
        // Row 0 gets neither a blank line before it nor footnote codes; the test also guards
        // Lines[first - 1] below.
        if (first <= 0 || first >= Lines.Count())
            continue;
        if (paragraph.TextType == ttFootNote) {
            SetFootnoteSmall(Lines, first, paragraph.LastLine);
        } else if (paragraph.TextType == ttProse || paragraph.TextType == ttXref ||
                   paragraph.TextType == ttPoetryLine) {
            // The line above may be the paragraph number passed over earlier. The blank line put
            // between the two is one that DeleteBlankLineAfterParagraphNumber takes out again.
            if (!IsBlank(Lines[first - 1]) && Lines[first].trimmed() != QLatin1String("\\+"))
                Lines.Insert(first, QString());
        }
    }
}

// ------------------------------------------------------------------ analytical header

void HeaderExtract(TStringList &Lines, TStringList &Header)
{
    Header.Clear();
    int lastControl = -1;
    for (int row = Lines.Count() - 1; row >= 0 && lastControl < 0; --row)
        if (Common::IsDocumentFlowControl(Lines[row]))
            lastControl = row;
    // Splits only if at least two lines remain after the last control line. In a note of 10 lines,
    // a control line at row 7 moves rows 0 to 7; with one at row 8 or 9, or with none, all ten
    // lines move and Lines ends empty.
    const int through = lastControl >= 0 && lastControl < Lines.Count() - 2 ? lastControl : Lines.Count() - 1;
    for (int row = 0; row <= through; ++row)
        Header.Add(Lines[row]);
    for (int row = through; row >= 0; --row)
        Lines.Delete(row);
}

void HeaderRestore(TStringList &Lines, const TStringList &Header)
{
    const QString owner = QStringLiteral("AutoFmt.HeaderRestore:Temp");
    TStringList *temp = StrngLst::TStringListCreate(owner);
    // Joined in a separate list, since Lines is both the second half of the result and its target.
    temp->AddStrings(Header);
    temp->AddStrings(Lines);
    Lines.Assign(*temp);
    StrngLst::TStringListFreeAndNil(owner, temp);
}

// ------------------------------------------------------------------ theme modules

QString ThemeIndexFileName() { return BuildServices::UserDataFolder() + QStringLiteral("ThemeIndex.Txt"); }

void FormatTopicalIndex(TWorkSpace &WorkSpace)
{
    if (!WorkSpace.Lines)
        return;
    const QString abbreviation = ModuleAbbreviation(WorkSpace.NoteType, WorkSpace.NotePtr);
    const bool themeIndex = abbreviation.compare(QLatin1String("_ThemeIndex"), Qt::CaseInsensitive) == 0;
    const bool themes = abbreviation.compare(QLatin1String("_Themes"), Qt::CaseInsensitive) == 0;
    if (!themeIndex && !themes)
        return;
    QStringList &lines = *WorkSpace.Lines;
    const QString page = QStringLiteral("\\=");
    if (themeIndex) {
        if (!lines.isEmpty() && lines.front().trimmed() == page)
            lines.removeFirst();
        if (!lines.isEmpty())
            lines.front().replace(u'-', QChar(0x2014));
        for (qsizetype row = 1; row < lines.size(); ++row) {
            QString line = lines[row];
            line.replace(QStringLiteral("SEE"), QStringLiteral("See"));
            line.remove(QStringLiteral("\\\\("));
            line.replace(QStringLiteral(")\\\\"), QStringLiteral(")"));
            for (qsizetype i = line.size() - 1; i >= 1; --i)
                if (line[i].isUpper() && line[i - 1].isUpper() && !(line[i] == u'I' && line[i - 1] == u'I'))
                    line[i] = line[i].toLower();
            lines[row] = line;
        }
    } else if (lines.isEmpty() || lines.front().trimmed() != page) {
        lines.prepend(page);
    }

    const QString owner = QStringLiteral("AutoFmt.FormatTopicalIndex:Themes");
    TStringList *topics = StrngLst::TStringListCreate(owner);
    // Without the file the list stays empty, and each line that holds a topic number is then
    // marked as too large.
    if (QFileInfo(ThemeIndexFileName()).isFile())
        StrngLst::LoadFromFile(*topics, ThemeIndexFileName());
    for (QString &line : lines) {
        QString unbolded = line;
        unbolded.replace(u'\\', u' ');
        bool ok = false;
        // Bold codes become blanks for the first token, and the raw second token is appended so
        // that a word after the number makes toInt fail. "\\12\\" gives 12, while "12 Mercy" gives
        // "12Mercy" and is skipped. A line already marked as too large is skipped the same way on
        // a later run.
        const int number = (DllMisc::Token(unbolded, 1) + DllMisc::Token(line, 2)).toInt(&ok);
        if (!ok || number < 1)
            continue;
        if (number > topics->Count()) {
            line += QStringLiteral(" *** Index Too Large");
            continue;
        }
        // Topic numbers count from 1 and rows from 0, so topic 12 is read from row 11; "00012
        // Mercy" yields "Mercy".
        const QString title = topics->Strings(number - 1).mid(6).trimmed();
        line = themes ? title + QStringLiteral(" {\\\\See ") + QString::number(number) + QStringLiteral("\\\\}")
                      : title + QStringLiteral(" {\\\\See Themes on ") + QString::number(number) +
                            QStringLiteral("\\\\}");
    }
    StrngLst::TStringListFreeAndNil(owner, topics);

    if (themeIndex) {
        for (QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(u'#'))
                line = QStringLiteral("\\!cf.\\! {\\\\") + trimmed + QStringLiteral("\\\\}");
            else if (line.startsWith(QLatin1String("cf ")))
                line = QStringLiteral("\\!cf.\\! ") + line.mid(3);
        }
    }
    // One empty line directly below a line that opens with the bold code is taken out; a second
    // one would stay.
    for (qsizetype row = lines.size() - 1; row >= 1; --row)
        if (lines[row].isEmpty() && lines[row - 1].startsWith(QLatin1String("\\\\")))
            lines.removeAt(row);
}

} // namespace AutoFmt
