/*
 * Runs the extra text steps an analytical note needs when its editor opens, is saved, runs Save
 * Exit or closes. The parsing work itself is done through one shared table of hooks; the functions
 * here fix the order of the calls and decide whether the editor may go on. Most of them take the
 * editor's joined lines, change a copy and show it again only when it differs. For notes that are
 * not analytical, the steps that take an editor do nothing and let it carry on.
 */
#include "notes/ui/BasicEdAnalytical.h"
#include "core/HookGroup.h"

#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/UniCode.h"
#include "notes/AutoFormatHooks.h"
#include "notes/BasicEdLines.h"
#include "notes/MbCntrl.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/MbCntrlMemo.h"
#include "platform/Dialogs.h"
#include "search/Analytical.h"

#include <QPlainTextEdit>

namespace BasicEd {

// The table is a function static, built on the first call, so it can be reached even while other
// static objects are still being set up.
TAnalyticalHooks &AnalyticalHooks()
{
    static TAnalyticalHooks hooks;
    return hooks;
}
const Services::THookGroup AnalyticalHooksGroup([] { AnalyticalHooks(); });

// Changes Lines in place. ProblemRow and ProblemColumn, both 0-based in the joined lines, stay -1
// unless AfterSaveExit is set and a mark is left.
void AnalyticalCloseLines(QStringList &Lines, bool AfterSaveExit, int &ProblemRow, int &ProblemColumn)
{
    TAnalyticalHooks &hooks = AnalyticalHooks();
    // The marks and texts of the last check go first: the parsing table's
    // own error texts, added next, then stay in the note until a close
    // finds the line sound.
    hooks.DeleteMarkups(Lines);
    hooks.DeleteErrorMessagesFromAnalytical(Lines);
    hooks.UpdateParsings(Lines);
    ProblemRow = ProblemColumn = -1;
    if (!AfterSaveExit)
        return;
    for (int row = 0; row < Lines.size() && ProblemRow < 0; ++row) {
        QString probe = Lines[row];
        // A kept mark "*■" is no problem; blanks keep the columns.
        probe.replace(QStringLiteral("*\u25A0"), QStringLiteral("  "));
        // The leftmost of the two marks wins: in "ab»» c*" the marks stand at 2 and 6, so the
        // column is 2.
        qsizetype first = -1;
        for (const QString &mark : {QStringLiteral("*"), QStringLiteral("\u00BB\u00BB")}) {
            const qsizetype at = probe.indexOf(mark);
            if (at >= 0 && (first < 0 || at < first))
                first = at;
        }
        if (first >= 0) {
            ProblemRow = row;
            ProblemColumn = int(first);
        }
    }
}

void AnalyticalSaveLines(QStringList &Lines)
{
    TAnalyticalHooks &hooks = AnalyticalHooks();
    hooks.FixForSave(Lines);
    hooks.FixParsingLines(Lines);
    hooks.DeleteParsingsMarkup(Lines);
}

namespace {

bool IsAnalyticalNote(const TBasicEditor &Editor)
{
    return Editor.StdWS.EditType != etFile && Analytical::IsAnalytical(Editor.StdWS.NoteType, Editor.StdWS.NotePtr);
}

// Lines shown in the editor again, split as it shows them; the caret stays.
void ShowLines(TBasicEditor &Editor, const QStringList &Lines)
{
    QStringList split = Lines;
    LineSplit(split, Editor.StdWS.NoteType, Editor.StdWS.NotePtr, WrapColumn());
    Editor.ReplaceBoxLines(split, MbCntrl::GetSelStart(Editor.MwpBox), 0);
}

} // namespace

// True lets the editor close. The hooks' changes are shown in the edit control even when the close
// is refused.
bool AnalyticalCloseQuery(TBasicEditor &Editor)
{
    if (!IsAnalyticalNote(Editor))
        return true;
    TAnalyticalHooks &hooks = AnalyticalHooks();
    QStringList lines = Editor.JoinedLines();
    const QStringList before = lines;
    int row = -1, column = -1;
    AnalyticalCloseLines(lines, Editor.SaveExitFlg, row, column);
    // A mark found ends the Save Exit state, even if the close then goes ahead.
    if (row >= 0)
        Editor.SaveExitFlg = false;
    int footRow = 0, footColumn = 0;
    QString message;
    if (AutoFmt::AutoFormatHooks().CheckAnalyticalFootnotes(lines, footRow, footColumn, message) && footRow >= 0 &&
        footRow < lines.size()) {
        lines[footRow].prepend(QChar(0x25A0));
        // A mark found earlier keeps its place as the one to select; the footnote's row counts
        // only when there was none.
        if (row < 0) {
            row = footRow;
            column = 0;
        }
    }
    bool differs = false;
    if (MdiForm && MdiForm->DeskTopTitle == ParsingsCompareDesktop &&
        hooks.IsAnalyticalParsings(Editor.StdWS.NoteType, Editor.StdWS.NotePtr))
        differs = !hooks.AnalyticalParsingsCompare(lines, Editor.StdWS.NoteNmbr);
    // Comes before the returns below, so the marks and reference lines are visible on a refusal,
    // and the offsets worked out later match the text shown.
    if (lines != before)
        ShowLines(Editor, lines);
    // The reference lines appended by the compare show where it differs.
    if (differs)
        return false;
    if (row < 0 || !Editor.IsWorkSpaceChanged())
        return true;
    if (KyvTypes::Userlevel(ulDeveloper)) {
        Platform::TDialogRequest box;
        box.Type = Platform::TDialogType::Confirmation;
        box.Caption = Editor.windowTitle();
        box.Text = QStringLiteral("Close?");
        box.Buttons = Platform::dbYes | Platform::dbNo | Platform::dbCancel;
        if (Platform::Dialogs().Show(box) != Platform::dbNo)
            return true;
    }
    // Refused: the problem is shown selected, one character before it.
    const QStringList shown = MbCntrl::MemoLines(Editor.MwpBox);
    // The 0-based column is passed where a 1-based one is expected, which gives the character
    // before: 5 lands on index 4, while 0 is raised to 1, the line's start. SplitOffset then
    // carries the offset over to the wrapped lines.
    const int at = SplitOffset(shown, MbCntrl::MapColumnRow2SelStart(lines, qMax(1, column), row));
    MbCntrl::SetSelection(Editor.MwpBox, at, 4);
    return false;
}

void AnalyticalPrepareFinalSave(TBasicEditor &Editor)
{
    if (!IsAnalyticalNote(Editor))
        return;
    QStringList lines = Editor.JoinedLines();
    const QStringList before = lines;
    AnalyticalSaveLines(lines);
    if (lines != before)
        ShowLines(Editor, lines);
}

void AnalyticalAfterFinalSave(TBasicEditor &Editor)
{
    if (IsAnalyticalNote(Editor))
        AnalyticalHooks().SaveParsingTable();
}

// True means something was found, the reverse of AnalyticalCloseQuery.
bool AnalyticalSaveExitCheck(TBasicEditor &Editor)
{
    if (!IsAnalyticalNote(Editor))
        return false;
    TAnalyticalHooks &hooks = AnalyticalHooks();
    const QStringList lines = Editor.JoinedLines();
    QStringList check = lines;
    hooks.FixParsingLines(check);
    for (QString &line : check)
        line.replace(QChar(0x2022), QChar(0x25A0));
    hooks.DeleteMarkups(check);
    UniCode::ExtendedAnsiToUnicode(check);
    hooks.UpdateParsingsAbbreviations(check);
    bool found = false;
    if (Editor.StdWS.NoteNmbr > 0) {
        QStringList errors;
        if (!hooks.CheckInterlinearWithLiteral(check, errors, Editor.StdWS.NoteNmbr))
            found = true;
        if (hooks.FixDefiniteArticlesForEditor(check, Editor.StdWS.NoteNmbr))
            found = true;
        // Appended before the search below, so the error texts are searched too and appear at the
        // end of the note.
        check << errors;
    }
    found = found || check.join(u'\n').contains(QStringLiteral(" *** "));
    if (check != lines)
        ShowLines(Editor, check);
    return found;
}

void AnalyticalEditorOpens() { AnalyticalHooks().ClearParsingLookUps(); }

// Works on the caller's Lines only; the edit control is left as it is.
void AnalyticalUserSave(const TBasicEditor &Editor, QStringList &Lines)
{
    if (IsAnalyticalNote(Editor))
        AnalyticalHooks().UpdateParsingsAbbreviations(Lines);
}

} // namespace BasicEd
