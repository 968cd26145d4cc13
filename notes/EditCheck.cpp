// The whole check and its position helpers; the steps of one paragraph are
// in EditCheckParagraph.cpp.
#include "notes/EditCheck.h"

#include "compiler/BMBldMod.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/Msgs.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/NoteParagraph.h"
#include "notes/AutoFormat.h"
#include "notes/EditCheckState.h"
#include "notes/EditHooks.h"
#include "notes/EditTokens.h"
#include "notes/Editrtns.h"
#include "notes/LibCtlFormat.h"
#include "notes/MbCntrl.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"


namespace EditCheck {

using namespace StrPos;
using NoteParagraph::TTextType;

// The one state object of the check, created on first use. The reporting routine writes to it and
// the LastError functions read it, so their answers last until the next report or check, and two
// checks must not run at the same time.
TCheckState &State()
{
    static TCheckState state;
    return state;
}

namespace {

// Gives write access to the text even through a const workspace. Without lines it hands out one
// shared list, which must stay empty: anything stored there would appear in every later workspace
// without lines.
QStringList &LinesOf(const TWorkSpace &WS)
{
    static QStringList none;
    return WS.Lines ? *WS.Lines : none;
}

// An open file is named by its file name, other text by its catalogue name; without a catalogue
// the name is empty.
QString ModuleName(const TWorkSpace &WS)
{
    if (WS.EditType == etFile)
        return WS.FileName;
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(WS.NoteType, WS.NotePtr) : QString();
}

// A dictionary index is only converted there and back: the conversion marks
// its faulty lines with "ERR==>".
void CheckDictionary(TWorkSpace &WS)
{
    QStringList &lines = LinesOf(WS);
    TStringList list;
    list.SetLines(lines);
    const QString module = ModuleName(WS);
    DictCtl::ConvertToInternalDictionary(list, module);
    DictCtl::ConvertToExternalDictionary(list, module);
    // The workspace receives the converted text, marks included, so the faulty lines can be seen
    // in the editor.
    lines = list.ToQStringList();
    int row = 0;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String("ERR==>"))) {
            row = i;
            break;
        }
    // The caret goes to the start of the first marked line, or to the start of the text when no
    // line is marked.
    WS.MemoSelStart = MbCntrl::MapColumnRow2SelStart(lines, 1, row);
}

// "a)" or "12)" opening a line: the ")" belongs to the list label.
QString WithoutLabelBracket(const QString &line, const TStringList &lines, int row)
{
    const DllMisc::TTokenSpan span = DllMisc::FindToken(line, 1, DllMisc::IsTokenSeparator);
    if (span.start < 0)
        return line;
    const QString label = line.mid(span.start, span.length);
    // A label such as "(a)" has both its brackets and needs no help; other tokens must also pass
    // as a list label at this row.
    if (!label.endsWith(u')') || label.startsWith(u'(') || !NoteParagraph::NoteHangingIndent(label, &lines, row))
        return line;
    QString checked = line;
    // The bracket is overwritten, not removed, so later characters keep their positions: "12)
    // text" becomes "12  text". Only this copy changes, not the editor's line.
    checked[span.start + span.length - 1] = u' ';
    return checked;
}

// Where the caret goes when nothing was found: the first open point "???"
// a writer left (not one marked "!!"), else the end of the text.
int FirstOpenPoint(const QStringList &lines)
{
    // Joined with two characters per line break, so that an index into this text is already a
    // selection start.
    QString text = lines.join(QStringLiteral("\r\n"));
    // The replacement is as long as the text it hides, which keeps the offsets of everything
    // behind it valid.
    EditTokens::ReplaceIfPresent(text, QStringLiteral("!!???"), QStringLiteral("*****"));
    const qsizetype at = text.indexOf(QLatin1String("???"));
    return at < 0 ? int(text.size()) : int(at);
}

bool IsCheckedParagraph(const QString &text)
{
    return !Trim(text).isEmpty() && !Common::IsNoteIndexMarker(text);
}

} // namespace

// ---- reporting

void ErrorMessageRoutine(Msgs::TMessageId Id, const QString &Text, bool LogIt)
{
    TCheckState &state = State();
    // Set whether or not the message is shown, because Edit_FormCheck derives its result from this
    // flag and clears it only at its start.
    state.ErrorFound = true;
    QString argument = Text;
    // A lone character may be invisible or look like another, so its code is added. The
    // upper-casing applies to the hexadecimal digits alone, not to the character.
    if (Text.size() == 1)
        argument = Text + QStringLiteral(" (#$") + QStringLiteral("%1").arg(Text[0].unicode(), 4, 16, QLatin1Char('0')).toUpper()
                   + u')';
    state.LastErrorId = Id;
    state.LastErrorArgument = argument;
    state.LastErrorMessage = Msgs::ErrMsgRtn(Id, argument, LogIt, state.Interactive);
}

QString LastErrorMessage() { return State().LastErrorMessage; }
Msgs::TMessageId LastErrorId() { return State().LastErrorId; }
QString LastErrorArgument() { return State().LastErrorArgument; }

// ---- positions

int Edit_FindErrorPosition(const TWorkSpace &WS, int Pos, int StartLine)
{
    const QStringList &lines = LinesOf(WS);
    int p = Pos;
    int row = qMax(0, StartLine);
    while (row < lines.size() - 1 && p > lines[row].size()) {
        p -= int(lines[row].size()) + 1;
        ++row;
    }
    // The joining blank itself leaves 0 and is moved to column 1 of the following line.
    return MbCntrl::MapColumnRow2SelStart(lines, qMax(1, p), row);
}

int Edit_FindHypertextErrorPosition(const TWorkSpace &WS, const QString &Code, int StartLine, int EndLine)
{
    const QStringList &lines = LinesOf(WS);
    // Searches backwards, so the last occurrence of the code within the range is selected. If the
    // code is not found, the start of the first line is used.
    for (int row = qMin(EndLine, int(lines.size()) - 1); row >= StartLine && row >= 0; --row) {
        const qsizetype at = lines[row].lastIndexOf(Code);
        if (at >= 0)
            return MbCntrl::MapColumnRow2SelStart(lines, int(at) + 1, row);
    }
    return MbCntrl::MapColumnRow2SelStart(lines, 1, qMax(0, StartLine));
}

// Walks through the paragraph again, counting open marks, to find where a pair goes wrong: a
// second opening before a close (depth 2) or a close without an opening (depth -1). In "(a (b)"
// the depth reaches 2 at column 4; in "a) b" it reaches -1 at column 2.
int Edit_FormCheckFind(const TWorkSpace &WS, int StartLine, int EndLine, const QString &Open, const QString &Close,
                       int Pos)
{
    const QStringList &lines = LinesOf(WS);
    int first = qMax(0, StartLine);
    // A paragraph's range can begin with the blank line before it. Skipping it matters because the
    // loop below takes an empty line after the first as the end of the paragraph.
    if (first < lines.size() && lines[first].isEmpty() && first < EndLine)
        ++first;
    const int paragraphStart = MbCntrl::MapColumnRow2SelStart(lines, 1, first);
    const bool straight = Open == QLatin1String("\"");
    int result = paragraphStart;
    int depth = 0;
    bool stopped = false;
    for (int row = first; row < lines.size() && !stopped; ++row) {
        const QString &line = lines[row];
        if (row > first && line.isEmpty())
            break;
        for (int i = 0; i < line.size() && !stopped; ++i) {
            const QString rest = line.mid(i);
            if (rest.startsWith(Open)) {
                // A straight quote opens and closes with the same sign, so the depth only
                // alternates between 0 and 1. The loop then never stops early, and the result
                // depends on Pos.
                if (straight && depth == 1)
                    --depth;
                else if (Open != QStringLiteral("\u2018") || i == 0 || !line[i - 1].isLetterOrNumber())
                    ++depth;
            } else if (!straight && rest.startsWith(Close)) {
                --depth;
            }
            if (depth == 2 || depth == -1) {
                result = MbCntrl::MapColumnRow2SelStart(lines, i + 1, row);
                stopped = true;
            }
        }
    }
    // Pos is 1-based, and a value below 1 means that no place was remembered. A result already at
    // or beyond that place is kept.
    if (Pos >= 1 && result < paragraphStart + Pos - 1) {
        // Move on to the first mark at or after the remembered place.
        const QString text = lines.join(QStringLiteral("\r\n"));
        const int from = paragraphStart + Pos - 1;
        qsizetype at = -1;
        for (const QString &mark : {Open, Close}) {
            const qsizetype found = text.indexOf(mark, from);
            if (found >= 0 && (at < 0 || found < at))
                at = found;
        }
        // The nearer of the two marks wins; with neither left in the text, the remembered place
        // itself is used.
        result = at >= 0 ? int(at) : from;
    }
    return result;
}

// ---- single checks

bool Edit_CheckForBalancedLanguageCodes(const QString &S, const QString &Code)
{
    // A text without the code counts as balanced.
    return S.count(Code) % 2 == 0;
}

int Edit_CheckForBalancedLanguageCodes(TWorkSpace &WS, int FromLine, int ToLine, QString &Code)
{
    const QStringList &lines = LinesOf(WS);
    // Each line has to be balanced by itself, so a run may not cross a line break. Code is set
    // only when a line fails, and the position is the start of that line, not of the code.
    for (int row = qMax(0, FromLine); row <= ToLine && row < lines.size(); ++row)
        for (const QString &code : {QStringLiteral("\\~"), QStringLiteral("\\^")})
            if (!Edit_CheckForBalancedLanguageCodes(lines[row], code)) {
                Code = code;
                return MbCntrl::MapColumnRow2SelStart(lines, 1, row);
            }
    return -1;
}

bool Edit_FormCheckHyphens(const QString &Line)
{
    // "\-" switches the token check off; it is no dash.
    if (!Line.contains(u'-') || Line.contains(QLatin1String("!!")) || Common::IsDocumentFlowControl(Line))
        return true;
    // A dash at the end is decided here and its run is not measured.
    if (Line.endsWith(u'-'))
        return Line.endsWith(QLatin1String("num} -"));
    if (Line.size() >= 2 && Line[Line.size() - 2] == u' ')
        return true;
    // Runs are measured from the right and judged when the character to their left is reached:
    // "a--b" passes, "a---b" fails. A run that starts the line has no such character and is not
    // judged.
    int run = 0;
    for (qsizetype i = Line.size() - 1; i >= 0; --i) {
        if (Line[i] == u'-') {
            ++run;
            continue;
        }
        if (run >= 3 && run % 2 == 1)
            return false;
        run = 0;
    }
    return true;
}

// Each footnote marker has to occur exactly twice in the whole text. Markers are collected first
// and counted afterwards; a brace error ends the collection at once with its own message.
int Edit_FormCheckFootNotes(TWorkSpace &WS)
{
    const QStringList &lines = LinesOf(WS);
    struct TFootNote {
        QString Key;
        QList<int> Rows;
        QList<int> Columns;
    };
    QList<TFootNote> notes;
    bool open = false;
    QString text;
    // The place of the opening brace is remembered because the marker may end on a later line,
    // while errors are shown at its start.
    int openRow = 0, openColumn = 0;
    for (int row = 0; row < lines.size(); ++row) {
        const QString &line = lines[row];
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'{') {
                if (open) {
                    ErrorMessageRoutine(Msgs::ErrorMissingClosingCurlyBrace, QString());
                    return MbCntrl::MapColumnRow2SelStart(lines, i + 1, row);
                }
                open = true;
                text = QStringLiteral("{");
                openRow = row;
                openColumn = i + 1;
            } else if (c == u'}') {
                if (!open) {
                    ErrorMessageRoutine(Msgs::ErrorMissingOpeningCurlyBrace, text);
                    return MbCntrl::MapColumnRow2SelStart(lines, i + 1, row);
                }
                open = false;
                text += u'}';
                // The column is 1-based, so the two characters before the brace start at index
                // column - 3. In "ab!!{" the brace is at column 5 and index 2 holds "!!". A marker
                // preceded this way is not counted.
                const bool marked = openColumn >= 3 && lines[openRow].mid(openColumn - 3, 2) == QLatin1String("!!");
                if (Common::IsFootNoteMarkerInNote(text) && !marked) {
                    qsizetype n = 0;
                    while (n < notes.size() && notes[n].Key != text)
                        ++n;
                    if (n == notes.size())
                        notes.append({text, {}, {}});
                    notes[n].Rows.append(openRow);
                    notes[n].Columns.append(openColumn);
                }
                text.clear();
            } else if (open) {
                text += c;
            }
        }
        // A line break inside braces counts as one blank, so a wrapped marker equals the same
        // marker written on one line.
        if (open)
            text += u' ';
    }
    // The notes are in order of first appearance, so the earliest faulty marker is the one
    // reported.
    for (const TFootNote &note : notes) {
        if (note.Rows.size() == 1) {
            ErrorMessageRoutine(Msgs::ErrorMissingFootnote, note.Key);
            return MbCntrl::MapColumnRow2SelStart(lines, note.Columns[0], note.Rows[0]);
        }
        if (note.Rows.size() > 2) {
            ErrorMessageRoutine(Msgs::ErrorDuplicateFootnote, note.Key);
            // With three or more occurrences the second one is selected.
            return MbCntrl::MapColumnRow2SelStart(lines, note.Columns[1], note.Rows[1]);
        }
    }
    return -1;
}

// Unlike its neighbours this returns a 0-based row, not a selection start. It reports nothing
// itself.
int Edit_CheckForLongLines(TWorkSpace &WS, int FromLine, int ToLine)
{
    if (!KyvTypes::Userlevel(ulDeveloper) || !EditHooks::Hooks().IsBasicEditorActive())
        return -1;
    const QStringList &lines = LinesOf(WS);
    TTextType kind = NoteParagraph::ttProse;
    // Called for the paragraph kind it stores in its last argument. Lines of poetry are exempt
    // because their breaks carry meaning.
    AutoFmt::FindFirstLineInParagraph(lines, FromLine, kind);
    if (kind == NoteParagraph::ttPoetry)
        return -1;
    for (int row = qMax(0, FromLine); row <= ToLine && row < lines.size(); ++row) {
        QStringList words = lines[row].split(u' ');
        // Web addresses cannot be wrapped, so they are left out before measuring; a line of
        // exactly 80 remaining characters still passes.
        words.removeIf([](const QString &word) { return Editrtns::IsWebSite(word); });
        if (words.join(u' ').size() > 80 && !lines[row].contains(QLatin1String("\\~")))
            return row;
    }
    return -1;
}

// A module that is not in the catalogue counts as no Bible text.
bool IsBibleModule(TNoteType NoteType, TNotePtr NotePtr)
{
    const BibleFil::TModuleLookup entry(NoteType, NotePtr);
    return entry && BMBldMod::IsBibleTextCode(entry->GetModuleCode());
}

bool IsBrokenParagraph(const QString &, const TWorkSpace &) { return false; }

bool SetOrphanCheck(bool Flag, const QString &Line)
{
    // Tested first, so "\-" wins when a line holds several of these codes.
    if (Line.contains(QLatin1String("\\-")))
        return false;
    if (Line.contains(QLatin1String("\\+")) || Line.contains(QLatin1String("\\=")))
        return true;
    return Flag;
}

// ---- the whole check

namespace {

// The paragraph being gathered. Appended is kept apart from the text because an empty first line
// must still be followed by a joining blank: "" and "abc" give " abc", the form
// Edit_FindErrorPosition counts on.
struct TScan {
    int StartLine = 0;
    QString Paragraph;
    bool Appended = false;
};

void Append(TScan &scan, const QString &line)
{
    if (scan.Appended)
        scan.Paragraph += u' ';
    scan.Paragraph += line;
    scan.Appended = true;
}

// Gathers lines into paragraphs from the caret's row on and hands each finished one to
// Edit_CheckParagraph. A position of 0 or more ends the scan and is returned; the checks of the
// whole text run only when the paragraphs gave none.
int CheckText(TWorkSpace &WS)
{
    QStringList &lines = LinesOf(WS);
    TStringList list;
    list.SetLines(lines);
    int column = 1, row = 0;
    MbCntrl::MapSelStart2ColumnRow(lines, WS.MemoSelStart, column, row);
    State().OrphanCheck = true;
    TScan scan;
    scan.StartLine = row;
    int lineCount = 0;
    TTextType kind = NoteParagraph::ttProse;
    int position = -1;
    for (int c = row; c < lines.size(); ++c) {
        const QString line = TrimRight(lines[c]);
        ++lineCount;
        const TTextType previous = kind;
        // A dash error marks the check as failed but gives no position, so the scan goes on.
        if (!Edit_FormCheckHyphens(line))
            ErrorMessageRoutine(Msgs::ErrorOddNumberOfDashes, line);
        const bool poetryOrTable = [](TTextType k) {
            return k == NoteParagraph::ttPoetry || k == NoteParagraph::ttTable;
        }(previous);
        // Line c starts a new paragraph, and the one before it ends at c - 1. Neighbouring lines
        // of poetry or tables stay together, and the first line of a scan cannot close an empty
        // paragraph.
        if (NoteParagraph::IsParagraph(list, lineCount, c, kind, previous) && c > scan.StartLine
            && !(poetryOrTable && (kind == NoteParagraph::ttPoetry || kind == NoteParagraph::ttTable))) {
            if (IsCheckedParagraph(scan.Paragraph))
                position = Edit_CheckParagraph(WS, scan.Paragraph, scan.StartLine, c - 1);
            scan = TScan{c, QString(), false};
            if (position >= 0)
                break;
            // An empty line does not count as the first line of the new paragraph.
            lineCount = line.isEmpty() ? 0 : 1;
        }
        // Done after the preceding paragraph has been checked, so that a switch in this line does
        // not reach back to it.
        State().OrphanCheck = SetOrphanCheck(State().OrphanCheck, line);
        if (lines[c] != line) {
            // The text and the list are two copies; both take the trimmed line so that the
            // paragraph tests and the positions agree.
            lines[c] = line;
            list.Put(c, line);
        }
        if (!line.startsWith(QLatin1String("//*")))
            Append(scan, WithoutLabelBracket(line, list, c));
    }
    // No further line closes the last paragraph, so it is checked here.
    if (position < 0 && IsCheckedParagraph(scan.Paragraph))
        position = Edit_CheckParagraph(WS, scan.Paragraph, scan.StartLine, int(lines.size()) - 1);
    if (position < 0)
        position = Edit_FormCheckFootNotes(WS);
    if (position < 0) {
        QString code;
        position = Edit_CheckForBalancedLanguageCodes(WS, scan.StartLine, int(lines.size()) - 1, code);
        // A Greek or Hebrew run left open swallows the rest of the text when
        // it is shown or built: it is reported like any other unpaired code.
        if (position >= 0)
            ErrorMessageRoutine(Msgs::ErrorUnmatchedFormattingCodes, code);
    }
    return position;
}

} // namespace

bool Edit_FormCheck(TWorkSpace &WS, bool Interactive)
{
    TCheckState &state = State();
    state.Interactive = Interactive;
    state.ErrorFound = false;
    state.LastErrorId = Msgs::TMessageId(0);
    state.LastErrorArgument.clear();
    // The null test comes first so that the dictionary test only sees a workspace with lines.
    if (WS.Lines && Editrtns::Edit_DictionaryCheck(WS)) {
        CheckDictionary(WS);
    } else {
        QStringList &lines = LinesOf(WS);
        TStringList list;
        list.SetLines(lines);
        // The text is replaced before the scan, so the positions found refer to the reformatted
        // lines.
        if (LibCtl::FormatLibrary(list))
            lines = list.ToQStringList();
        if (Interactive)
            StrngLst::SetCursor(true);
        const int position = CheckText(WS);
        if (position >= 0) {
            WS.MemoSelStart = position;
            WS.MemoSelLength = 2;
        } else {
            WS.MemoSelStart = FirstOpenPoint(lines);
        }
        if (Interactive)
            StrngLst::SetCursor(false);
    }
    // Back to the default, so that reports made outside a check are shown again after a silent
    // one.
    state.Interactive = true;
    return !state.ErrorFound;
}

bool StrictEditorCheck(const QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr, QString &Msg)
{
    DLLCalls::TSavedModule saved;
    // Edit_FormCheck resets the id and argument but not this text; without the clearing, an old
    // message could be handed back in Msg after a check without errors.
    State().LastErrorMessage.clear();
    // The check trims and may reformat its lines, so it works on a copy and the caller's text
    // stays as it is.
    QStringList lines = Lines;
    TWorkSpace ws;
    ws.NoteType = NoteType;
    ws.NotePtr = NotePtr;
    ws.Lines = &lines;
    bool result = Edit_FormCheck(ws, false);
    Msg = State().LastErrorMessage;
    // The line-by-line check runs on the original lines, and only if the first check reported
    // nothing, so that Msg keeps the earlier problem.
    if (result) {
        const bool index = !Lines.isEmpty() && DictCtl::IsDictionary(Lines.first());
        for (const QString &line : Lines) {
            QString message;
            EditHooks::Hooks().NoteEditCheck(line, index, true, message);
            if (!message.isEmpty()) {
                Msg = message;
                result = false;
                break;
            }
        }
    }
    return result;
}

} // namespace EditCheck
