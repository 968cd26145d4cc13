/*
 * Prepares note text for the editor and tidies it. Loading fills the caller's list and then
 * converts it in place: control characters are made visible first, and tables are converted last.
 * The paragraph marking works out the first and last row it may touch, then walks upwards between
 * them and inserts "$$" lines into the work space's own text. The comma and indentation helpers
 * work on single lines and keep nothing between calls.
 */
#include "notes/SermonFormat.h"
#include "notes/Editrtns.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/Msgs.h"
#include "core/ParagraphMarker.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCodeMarkup.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "notes/EditCheck.h"
#include "notes/EditHooks.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"

namespace Editrtns {

namespace {

// Control characters would vanish or break lines in the editor; "%" keeps
// their place visible.
void MarkControlCharacters(TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        bool changed = false;
        for (QChar &c : line)
            if (c.unicode() < 32 && c != u'\r' && c != u'\n') {
                // A tab lies below 32 too and so shows as "%".
                c = u'%';
                changed = true;
            }
        if (changed)
            lines.Put(i, line);
    }
}

} // namespace

bool Edit_FormLoadTextFile(TStringList &Lines, const QString &FileName, TEditType EditType, TNoteType NoteType,
                           TNotePtr NotePtr, int NoteNmbr)
{
    QString module;
    if (EditType == etFile) {
        if (!StrngLst::LoadFromFile(Lines, FileName)) {
            EditCheck::ErrorMessageRoutine(Msgs::ErrorInvalidPrintFileName, FileName);
            return false;
        }
    } else {
        if (!DLLNotes::NoteRead(NoteType, NotePtr, NoteNmbr, Lines))
            return false;
        MarkControlCharacters(Lines);
        // Running backwards keeps the indices still to be visited valid after a deletion.
        for (int i = Lines.Count() - 1; i >= 0; --i)
            if (Lines[i] == QLatin1String("***Possible Missing Codes"))
                Lines.Delete(i);
        StrngLst::DeleteExtraneousLines(Lines);
        if (BibleFil::BibleCtl)
            module = BibleFil::BibleCtl->Name(NoteType, NotePtr);
    }
    if (Lines.Count() > 0 && DictCtl::IsDictionary(Lines[0]))
        DictCtl::ConvertToExternalDictionary(Lines, module);
    UniCode::ConvertTablesToEditorFormat(Lines);
    return true;
}

// ---- commas

QString Edit_FormatCommasLine(const QString &Line)
{
    QString line = Line;
    qsizetype target = line.size(); // the nearest blank, letter or digit to the right
    for (qsizetype i = line.size() - 1; i >= 0; --i) {
        const QChar c = line[i];
        // The comma moves only if something other than a blank, letter or digit stands between it
        // and target. In word,” he the comma is at 4 and target at 6; after the removal it goes in
        // at 5, giving word”, he. Target then becomes 4, so a comma at 3 would stay where it is.
        if (c == u',' && target > i + 1) {
            line.remove(i, 1);
            line.insert(target - 1, u',');
            target = i;
            continue;
        }
        if (c == u' ' || c.isLetterOrNumber())
            target = i;
    }
    return line;
}

void Edit_FormatCommas(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString line = Edit_FormatCommasLine(Lines[i]);
        if (line != Lines[i])
            Lines.Put(i, line);
    }
}

// ---- paragraph marks

bool IsModuleContainParagraphNumbers(const QStringList &Lines)
{
    return std::any_of(Lines.begin(), Lines.end(),
                       [](const QString &line) { return Common::IsParagraphNumber(line); });
}

namespace {

const QString kParagraphMark = QStringLiteral("$$");

bool StartsWithCapitalOrBold(const QString &line)
{
    const QString first = DllMisc::Token(line, 1);
    return !first.isEmpty() && (first[0].isUpper() || first.startsWith(QLatin1String("\\\\")));
}

int LastMarkedLine(TWorkSpace &WS, const QStringList &lines)
{
    if (SermonFormat::IsSpurgeonSermon(WS.NoteType, WS.NotePtr))
        return SermonFormat::StartOfExposition(lines);
    // Only the lowest flow control line counts: if it is "\=", it becomes the end of the range,
    // otherwise the last line of the text stays the end.
    int last = int(lines.size()) - 1;
    for (int row = last; row >= 1; --row) {
        const QString trimmed = StrPos::Trim(lines[row]);
        if (Common::IsDocumentFlowControl(trimmed)) {
            if (trimmed == QLatin1String("\\="))
                last = row;
            break;
        }
    }
    return last;
}

int FirstMarkedLine(const QStringList &lines, int last, int skipCount)
{
    // Gives the row of the separator numbered skipCount, where 0 counts as 1; with 4 it is the
    // fourth blank or "\+" line. With too few separators the range starts at row 0.
    int separators = 0;
    for (int row = 0; row <= last - 2; ++row) {
        const QString trimmed = StrPos::Trim(lines[row]);
        if (trimmed.isEmpty() || trimmed == QLatin1String("\\+")) {
            ++separators;
            if (separators >= qMax(1, skipCount))
                return row;
        }
    }
    return 0;
}

} // namespace

void Edit_FormatParagraphNumbers(TWorkSpace &WS, int SkipCount)
{
    if (!WS.Lines || IsModuleContainParagraphNumbers(*WS.Lines))
        return;
    QStringList &lines = *WS.Lines;
    const int last = LastMarkedLine(WS, lines);
    const int first = FirstMarkedLine(lines, last, SkipCount);
    bool inBlock = false;
    // Going upwards, an inserted line shifts only rows already visited. A block is therefore met
    // at its lower end: a flow control line other than "\=" switches marking at blank lines off,
    // and the next "\=" above switches it on again.
    for (int row = last - 2; row >= first && row >= 0; --row) {
        const QString trimmed = StrPos::Trim(lines[row]);
        const QString next = row + 1 < lines.size() ? lines[row + 1] : QString();
        if (trimmed == QLatin1String("\\=")) {
            inBlock = false;
        } else if (Common::IsDocumentFlowControl(trimmed)) {
            inBlock = true;
            if (StartsWithCapitalOrBold(next))
                lines.insert(row + 1, kParagraphMark);
        } else if (!inBlock && trimmed.isEmpty()) {
            // A single line between two blank lines, such as a heading, gets no mark.
            const bool oneLine = row + 2 < lines.size() && StrPos::Trim(lines[row + 2]).isEmpty();
            if (!oneLine && !DllMisc::Token(next, 1).startsWith(QLatin1String("\\!")))
                lines.insert(row + 1, kParagraphMark);
        }
    }
}

// ---- indentation

QString Edit_StrIndent(const QString &S)
{
    qsizetype n = 0;
    while (n < S.size() && S[n] == u' ')
        ++n;
    return n == S.size() ? QString() : S.left(n);
}

QString Edit_DeleteExtraneousSpacesAndPreserveIndent(const QString &S)
{
    QString rest = StrPos::Trim(S);
    // One blank is removed and the search resumes at the same place, so longer runs shrink too:
    // three blanks become two, then one.
    for (qsizetype at = rest.indexOf(QLatin1String("  ")); at >= 0; at = rest.indexOf(QLatin1String("  "), at))
        rest.remove(at, 1);
    return Edit_StrIndent(S) + rest;
}

} // namespace Editrtns
