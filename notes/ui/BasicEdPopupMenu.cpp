// The notes editor's pop-up menu and its commands: paragraph formatting,
// auto-formatting, the check, spelling, paragraph numbers, old English, the
// verb fixer, the hex display, the user verse list, backup, the developer's
// commands and the wrap switch. Each command works on the edit control's
// lines with their soft breaks joined, and hands the result back split again
// at the wrap column. A formatter that fails is reported and the text stays
// as it was before the command.
#include "notes/SermonFormat.h"
#include "notes/ui/BasicEd.h"

#include "core/BackupServices.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "notes/AutoFmtNotation.h"
#include "notes/AutoFormat.h"
#include "notes/AutoFormatHooks.h"
#include "notes/AutoFmtHooks.h"
#include "notes/BasicEdCommands.h"
#include "notes/BasicEdHooks.h"
#include "notes/EditCheck.h"
#include "notes/EditHooks.h"
#include "notes/SmartMse.h"
#include "notes/Spell.h"
#include "notes/Editrtns.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/BasicEdCustomViewer.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHeb.h"
#include "shell/DesktopLoad.h"
#include "shell/ShellCommands.h"
#include "textwin/FloatHover.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <exception>

namespace BasicEd {

namespace {

// Makes a menu caption fit for boxes and messages: "Save and E&xit" becomes "Save and Exit".
QString CaptionWithoutAmpersand(QString Caption)
{
    Caption.remove(u'&');
    return Caption;
}

// Qt reports the modifiers as of the last event it handled, so this has to be asked while the
// command is starting, not after a dialog.
bool CommandShiftHeld() { return QApplication::keyboardModifiers() & Qt::ShiftModifier; }

QString CommandModuleAbr(TNoteType NoteType, TNotePtr NotePtr)
{
    // Without BibleCtl the name is empty, and the callers' comparisons with module names then
    // simply do not match.
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(NoteType, NotePtr) : QString();
}

// A fault Check found in the note, in a box captioned with the editor's title.
void ShowCheckFault(const QString &Caption, const QString &Message)
{
    Platform::TDialogRequest box;
    box.Type = Platform::TDialogType::Error;
    box.Caption = Caption;
    box.Text = Message;
    box.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(box);
}

// The editor's question before a command that rewrites the note: the item's
// caption with a question mark; true when the user goes on.
bool AskBeforeCommand(const QAction *Item)
{
    Platform::TDialogRequest question;
    question.Type = Platform::TDialogType::Confirmation;
    question.Caption = QStringLiteral("Editor");
    question.Text = CaptionWithoutAmpersand(Item->text()) + u'?';
    question.Buttons = Platform::dbOK | Platform::dbCancel;
    // The question waits in a loop of its own, in which the main window's
    // close (a logout) may take the editor and its menu away: a command
    // whose editor is gone goes no further.
    const QPointer<const QAction> alive(Item);
    // The order of the operands matters: Show runs its loop first, and alive is looked at after
    // the loop has ended.
    return Platform::Dialogs().Show(question) == Platform::dbOK && alive;
}

// What Step threw, as text; a null string when it ran to its end.
template <typename F>
QString FailureOf(F &&Step)
{
    // Callers test the result with isNull, not isEmpty, so an exception whose text is empty but
    // not null still counts as a failure.
    try {
        Step();
        return QString();
    } catch (const SystemError &error) {
        return error.Message();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Runs a formatting step; an exception is reported with the command's name
// and answers false, so the caller keeps the text it had.
template <typename F>
bool GuardedCommandStep(const QString &Command, F &&Step)
{
    // What Step changed before it threw is not undone here. The caller must work on a copy or
    // leave without writing its lines back to the edit control.
    const QString what = FailureOf(Step);
    if (what.isNull())
        return true;
    IOLib::SignalContinue(Command + QStringLiteral(": the text could not be formatted and is left as it was (") +
                          what + u')');
    return false;
}

// The selection of the edit control in the joined lines (system offsets).
struct TCommandSelection {
    int Start = 0;
    int Length = 0;
};

} // namespace

// ---------------------------------------------------------------- the menu

void TBasicEditor::CreatePopupMenu()
{
    // MwpBox must exist before this runs, because its context-menu signal is connected at the end.
    // The menu is a child of the editor and is deleted with it.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // Captions come from the message lines by number, and the English text in the call is handed
    // over as the fallback.
    const QStringList captions = Msgs::FormMessageLines(Msgs::PopMenuBasicEditor);
    const auto caption = [&](int line, const char *fallback) {
        return Msgs::FormMessageLine(captions, line, QLatin1String(fallback));
    };
    // Builds one menu item and ties it to its handler. An empty shortcut leaves the item without a
    // key.
    const auto add = [this](const QString &name, const QString &text, const QString &shortcut, auto handler) {
        QAction *action = PopupMenu->addAction(text);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        // The edit control handles the keys itself (RunPopupShortcut).
        action->setShortcutContext(Qt::WidgetShortcut);
        // Handlers run through RunEditorCommand, so an exception in one is reported and the text
        // is put back. The caption is read when the item is triggered, so the message carries the
        // item's text at that moment.
        connect(action, &QAction::triggered, this, [this, action, handler] {
            RunEditorCommand(CaptionWithoutAmpersand(action->text()), handler);
        });
        return action;
    };
    // The menu passes true and Ctrl+T passes false through RunPopupShortcut. The flag decides
    // whether an analytical verse may be sent on to Auto Format.
    PopupFormat = add(QStringLiteral("PopupFormat"), caption(2, "&Format"), QStringLiteral("Ctrl+T"),
                      [this] { PopupFormatClick(true); });
    PopupAutoFormat = add(QStringLiteral("PopupAutoFormat"), caption(3, "&Auto Format"), QStringLiteral("Ctrl+Q"),
                          [this] { PopupAutoFormatClick(); });
    PopupCheck = add(QStringLiteral("PopupCheck"), caption(4, "&Check"), QStringLiteral("Ctrl+K"),
                     [this] { PopupCheckClick(PopupCheck); });
    PopupSpellCheck = add(QStringLiteral("PopupSpellCheck"), caption(5, "&Spell Check"), QStringLiteral("Ctrl+L"),
                          [this] { PopupSpellCheckClick(); });
    // The doubled ampersand is how a Qt menu shows a literal one; a single one would mark a
    // mnemonic.
    PopupCheckAndSpell = add(QStringLiteral("PopupCheckAndSpell"),
                             caption(4, "&Check") + QStringLiteral(" && ") + caption(5, "&Spell Check"), QString(),
                             [this] { PopupCheckAndSpellClick(); });
    PopupCheckAndSpell->setVisible(false);
    PopupSaveExit = add(QStringLiteral("PopupSaveExit"), caption(6, "Save and E&xit"), QStringLiteral("Alt+F4"),
                        [this] { PopupSaveExitClick(); });
    PopupSaveAs = add(QStringLiteral("PopMenuSaveAs"), QStringLiteral("Save &As..."), QString(),
                      [this] { PopMenuSaveAsClick(); });
    PopupMenu->addSeparator();
    PopupNumberParagraphs = add(QStringLiteral("PopupNumberParagraphs"), caption(7, "&Number Paragraphs"),
                                QStringLiteral("Ctrl+N"), [this] { PopupNumberParagraphsClick(); });
    PopupUpdateOldEnglish = add(QStringLiteral("PopupUpdateOldEnglish"), caption(8, "&Update Old English"),
                                QStringLiteral("Ctrl+E"), [this] { PopupUpdateOldEnglishClick(true); });
    PopupFormatAllParagraphs = add(QStringLiteral("PopupFormatAllParagraphs"), caption(9, "Format &All Paragraphs"),
                                   QStringLiteral("Ctrl+P"),
                                   [this] { CommandHooks().PopupFormatAllParagraphs(static_cast<QObject *>(this)); });
    const QStringList wrap = Msgs::FormMessageLines(Msgs::FormCustomEditor);
    PopupWrapEditorText = add(QStringLiteral("PopupWrapEditorText"),
                              Msgs::FormMessageLine(wrap, 7, QStringLiteral("Wrap Editor Text")),
                              QStringLiteral("Ctrl+W"), [this] { PopupWrapEditorTextClick(); });
    PopupWrapEditorText->setCheckable(true);
    PopupBackup = add(QStringLiteral("PopupBackup"), QStringLiteral("&Backup"), QStringLiteral("Ctrl+B"),
                      [this] { PopupBackupClick(); });
    PopupMenu->addSeparator();
    // Shift is read at the moment the item is triggered and becomes the Replace argument.
    PopupAddToUserVerseList = add(QStringLiteral("PopupAddToUserVerseList"), QStringLiteral("Add To User Verse List"),
                                  QString(), [this] { PopupAddToUserVerseListClick(CommandShiftHeld()); });
    PopupNotFix = add(QStringLiteral("PopupNotFix"), QStringLiteral("Fix X Not Verbs"), QString(),
                      [this] { PopupNotFixRtn(); });
    PopupShowHex = add(QStringLiteral("PopupShowHex"), QStringLiteral("Display Highlighted Text in Hex"), QString(),
                       [this] { PopupShowHexClick(); });
    PopupCustom = add(QStringLiteral("PopupCustom"), QStringLiteral("Custom"), QStringLiteral("Ctrl+U"),
                      [this] { BasicEdCustomRtn(this); });
    PopupCustomLink = add(QStringLiteral("PopupCustomLink"), QStringLiteral("Insert Sermon Link"), QString(),
                          [this] { PopupCustomLinkClick(); });
    PopupAutoFormatReplaceWord = add(QStringLiteral("PopupAutoFormatReplaceWord"),
                                     QStringLiteral("Auto Format Replace Word"), QString(),
                                     [this] { PopupAutoFormatReplaceListClick(QStringLiteral("Replace.Lst")); });
    PopupAutoFormatReplaceBookName = add(QStringLiteral("PopupAutoFormatReplacetBookName"),
                                         QStringLiteral("Auto Format Replace Bookname"), QString(),
                                         [this] { PopupAutoFormatReplaceListClick(QStringLiteral("BookName.Lst")); });
    // PopupMenuPopup decides about PopupNotFix again each time it runs; it does not touch the two
    // replace-list items.
    PopupAutoFormatReplaceWord->setVisible(false);
    PopupAutoFormatReplaceBookName->setVisible(false);
    PopupNotFix->setVisible(false);
    // With this policy Qt emits customContextMenuRequested in place of showing the control's
    // standard menu.
    MwpBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MwpBox, &QWidget::customContextMenuRequested, this, [this](const QPoint &Position) {
        ShowPopupMenu(Position);
    });
}

void TBasicEditor::ShowPopupMenu(const QPoint &Position)
{
    // The clicked offset is stored before the menu opens, because the replace-list commands take
    // the word under the click and not the one at the caret. exec returns once the menu has
    // closed.
    PopupSelStart = MbCntrl::MemoMouseCaretToSelStart(MwpBox, Position);
    PopupMenuPopup();
    PopupMenu->exec(MwpBox->viewport()->mapToGlobal(Position));
}

void TBasicEditor::PopupMenuPopup()
{
    // Brings the items up to date with the note, the selection and the user, and clears hover
    // windows that would be in the way. RunPopupShortcut calls it too, so a key obeys the same
    // visible and enabled states as the menu.
    const bool note = StdWS.EditType == etNoteSet;
    const bool developer = KyvTypes::IsMyComputer();
    PopupNotFix->setVisible(note && developer);
    PopupNotFix->setEnabled(MbCntrl::GetSelLength(MwpBox) > 0);
    PopupShowHex->setVisible(KyvTypes::Userlevel(ulDeveloper) || Hooks().IsTranslationDebugMode());
    PopupAddToUserVerseList->setVisible(developer && Analytical::IsAnalytical(StdWS.NoteType, StdWS.NotePtr));
    PopupCustom->setVisible(developer);
    PopupCustomLink->setVisible(developer);
    PopupBackup->setVisible(note);
    PopupBackup->setEnabled(note);
    PopupWrapEditorText->setChecked(KyvTypes::Opt.PreferencesWrapEditorText);
    SmartMse::SmartMouseClear();
    FloatHover::EditorKeyDownStatus(false);
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("BasicEditor.PopupMenuPopup"));
    MwpBox->setPlaceholderText(QString());
    // With Ctrl held the find panels stay open, which keeps them in place when this is reached
    // through a Ctrl shortcut.
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier))
        BasicEd::ClosePanels(this);
    MwpBox->viewport()->setCursor(Qt::ArrowCursor);
}

bool TBasicEditor::RunPopupShortcut(int Key)
{
    // Backup and Format All Paragraphs are reached by other keys and buttons
    // as well, through the editor's hooks.
    if (Key == 'B') {
        RunEditorCommand(CaptionWithoutAmpersand(PopupBackup->text()),
                         [this] { CommandHooks().TBBackupClick(static_cast<QObject *>(this)); });
        return true;
    }
    if (Key == 'P') {
        // A disabled item does nothing, but the key is still answered with true. False is returned
        // just for keys that have no command here.
        if (PopupFormatAllParagraphs->isEnabled())
            RunEditorCommand(CaptionWithoutAmpersand(PopupFormatAllParagraphs->text()),
                             [this] { CommandHooks().PopupFormatAllParagraphs(static_cast<QObject *>(this)); });
        return true;
    }
    QAction *action = nullptr;
    switch (Key) {
    case 'T': action = PopupFormat; break;
    case 'Q': action = PopupAutoFormat; break;
    case 'K': action = PopupCheck; break;
    case 'L': action = PopupSpellCheck; break;
    case 'N': action = PopupNumberParagraphs; break;
    case 'E': action = PopupUpdateOldEnglish; break;
    default: return false;
    }
    // The states must be refreshed before the test below, since they may date from an earlier
    // selection or caret.
    PopupMenuPopup();
    if (action->isEnabled() && action->isVisible()) {
        // Format is called directly because triggering its item would pass true, and an analytical
        // verse could then end up in Auto Format.
        if (action == PopupFormat)
            RunEditorCommand(CaptionWithoutAmpersand(action->text()), [this] { PopupFormatClick(false); });
        else
            action->trigger();
    }
    return true;
}

void TBasicEditor::RunEditorCommand(const QString &Name, const std::function<void()> &Command)
{
    // Runs a command with the control's text and selection kept aside, so that a command which
    // throws can be rolled back. A command that ends normally returns at once, and this method
    // does not touch the control again.
    const QString text = MwpBox->toPlainText();
    const int selStart = MbCntrl::GetSelStart(MwpBox);
    const int selLength = MbCntrl::GetSelLength(MwpBox);
    const QString what = FailureOf(Command);
    if (what.isNull())
        return;
    // The text is replaced when the failed command had already changed it; otherwise the control,
    // its caret and its scroll position are left alone. toPlainText separates lines with a line
    // feed, hence the split.
    if (MwpBox->toPlainText() != text) {
        QStringList lines = text.split(u'\n');
        ReplaceBoxLines(lines, selStart, selLength);
    }
    IOLib::SignalContinue(Name + QStringLiteral(": the command stopped on an error and the text is left as it was (") +
                          what + u')');
}

QString TBasicEditor::PopupStates() const
{
    // Writes three flags in the order Auto Format, Old English, Format All, the order
    // RestorePopupStates reads them in. With just Auto Format disabled the result is "0 1 1"; an
    // item that does not exist counts as enabled.
    const auto state = [](const QAction *action) {
        return action && !action->isEnabled() ? QStringLiteral("0") : QStringLiteral("1");
    };
    return state(PopupAutoFormat) + u' ' + state(PopupUpdateOldEnglish) + u' ' + state(PopupFormatAllParagraphs);
}

void TBasicEditor::RestorePopupStates(const QString &States)
{
    // A string without exactly three parts is ignored, and a part other than "0" enables its item.
    // Testing one item for null is enough, as CreatePopupMenu makes all three together.
    const QStringList states = States.split(u' ', Qt::SkipEmptyParts);
    if (states.size() != 3 || !PopupAutoFormat)
        return;
    PopupAutoFormat->setEnabled(states[0] != QLatin1String("0"));
    PopupUpdateOldEnglish->setEnabled(states[1] != QLatin1String("0"));
    PopupFormatAllParagraphs->setEnabled(states[2] != QLatin1String("0"));
}

// ---------------------------------------------------------------- Format

void TBasicEditor::PopupFormatClick(bool FromMenu)
{
    // An analytical verse whose interlinear is not laid out yet is auto-formatted instead.
    if (FromMenu && !CommandShiftHeld() && Analytical::IsAnalytical(StdWS.NoteType, StdWS.NotePtr) &&
        !AutoFmt::AutoFormatHooks().IsInterlinearFormatted(JoinedLines())) {
        // Auto Format asks its own question, so a user who declines it ends up with no formatting
        // at all. Holding Shift in the menu skips this branch and forces the plain Format.
        PopupAutoFormatClick();
        return;
    }
    // The control shows lines broken at the wrap column while the formatters need whole ones.
    // JoinedOffset carries the caret over from the shown lines to the joined ones, and SplitOffset
    // carries a result back.
    QStringList shown = MbCntrl::MemoLines(MwpBox);
    const int caret = JoinedOffset(shown, MbCntrl::GetSelStart(MwpBox));
    QStringList lines = JoinedLines();
    TStringList check;
    check.SetLines(lines);
    if (lines.isEmpty() || !AutoFmt::IsInFormattedText(check, caret))
        return;
    MbCntrl::TMemoTextPosition position;
    // The position is saved before the text is replaced, as the replacement moves both caret and
    // view.
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEditor.PopupFormatClick"), MwpBox, position);
    int column = 1, row = 0;
    MbCntrl::MapSelStart2ColumnRow(lines, caret, column, row);
    if (RemoveIgnoreLines(lines, row)) {
        // The ignore lines leave the edit control as well.
        QStringList split = lines;
        LineSplit(split, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        // Taking lines out makes the saved offset point elsewhere, so it is worked out again from
        // column and row. LineSplit changes its argument, which is why it gets a copy and lines
        // stays joined for the steps below.
        position.SelStart = SplitOffset(split, MbCntrl::MapColumnRow2SelStart(lines, column, row));
        ReplaceBoxLines(split, position.SelStart, 0);
    }
    Preformat(QStringLiteral("PopupFormat"), lines);
    // A line that starts with a full stop is added to the line before it. Going upwards keeps the
    // indexes still to be visited valid and folds whole runs: "a", ".b", ".c" becomes "a", ".b.c"
    // and then "a.b.c". A caret on row 2 moves to 1 and then to 0 along with its text.
    for (int i = int(lines.size()) - 1; i >= 1; --i)
        if (lines[i].startsWith(u'.')) {
            lines[i - 1] += lines[i];
            lines.removeAt(i);
            if (row >= i)
                --row;
        }
    AutoFmt::AutoFormatHooks().DeleteZeroStrongsNumbers(lines, StdWS.NoteNmbr > 23145);
    // The steps above may have left fewer lines than the caret's row, so row is pulled back to the
    // last line, or to 0 when none is left.
    if (row >= lines.size())
        row = qMax(0, int(lines.size()) - 1);
    UniCode::ExtendedAnsiToUnicode(lines);
    TStringList work;
    work.SetLines(lines);
    NoteParagraph::TTextType kind = NoteParagraph::ttProse;
    StdWS.CaretX = column;
    // Formatting starts at the first line of the caret's paragraph, not at the caret. The search
    // also fills in kind, which the formatter needs, so it has to come before the call.
    StdWS.CaretY = AutoFmt::FindFirstLineInParagraph(work, qMin(row, work.Count() - 1), kind);
    WorkLines = lines;
    // The formatter changes work, a separate list, so when it throws the method can return with
    // the edit control as it was before this step. The comma pass for the German style is in the
    // same step, and a failure there discards the whole result too.
    const bool formatted = GuardedCommandStep(QStringLiteral("Format"), [&] {
        AutoFmt::AutoFmtHooks.Edit_FormFmt(StdWS, work, StdWS.CaretY, kind, StdWS.AssociatedBibleVersion, true,
                                           false);
        if (Services::ShellQueries.AutoFormatVerseStyleToEnglish() == vsGerman)
            Editrtns::Edit_FormatCommas(work);
    });
    if (!formatted)
        return;
    lines = work.ToQStringList();
    // WorkLines must take the joined lines before LineSplit breaks them in place; the editor's
    // working text never holds the soft breaks added here.
    WorkLines = lines;
    LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    ReplaceBoxLines(lines, position.SelStart, 0);
    // The caret and view can be restored only after the new text is in the control. The save comes
    // last, so it sees the final state.
    MbCntrl::MemoRestorePosition(QStringLiteral("BasicEditor.PopupFormatClick"), MwpBox, position, true);
    TBSaveClick(nullptr);
}

// ---------------------------------------------------------------- Format All Paragraphs

void TBasicEditor::PopupFormatAllParagraphsClick()
{
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEditor.PopupFormatAllParagraphsClick"), MwpBox, position);
    CheckpointDo(true);
    // FormatNote is given StdWS and no lines: the text goes in through WorkLines, which must be
    // filled before the call, and the result is read from there afterwards.
    WorkLines = JoinedLines();
    Preformat(QStringLiteral("PopupFormatAllParagraphs"), WorkLines);
    QString failure;
    bool formatted = false;
    // There are two ways to fail. An exception is reported by the guard and leaves formatted
    // false; an ordinary false brings its reason in failure and is reported below. In both cases
    // the edit control has not been touched.
    GuardedCommandStep(QStringLiteral("Format All Paragraphs"), [&] { formatted = AutoFmt::FormatNote(StdWS, &failure); });
    if (!formatted) {
        if (!failure.isEmpty())
            IOLib::SignalContinue(failure);
        return;
    }
    QStringList lines = WorkLines;
    LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    ReplaceBoxLines(lines, position.SelStart, 0);
    // An editor that is closing must not take the focus or have its view moved, though its text
    // has still been replaced.
    if (!IsEditorClosing()) {
        MwpBox->setFocus();
        MbCntrl::MemoRestorePosition(QStringLiteral("BasicEditor.PopupFormatAllParagraphsClick"), MwpBox, position,
                                     true);
    }
}

bool TBasicEditor::PopMenuAnalyticalCompareClick()
{
    // The note is formatted first and then read back from the control, so the comparison works on
    // the formatted text.
    PopupFormatAllParagraphsClick();
    QStringList lines = JoinedLines();
    if (!AnalyticalHooks().AnalyticalParsingsCompare(lines, StdWS.NoteNmbr)) {
        // On a mismatch the lines go back into the control as the comparison left them, and the
        // caller gets false. A match leaves the text alone and tells the user.
        WorkLines = lines;
        QStringList split = lines;
        LineSplit(split, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        ReplaceBoxLines(split, MbCntrl::GetSelStart(MwpBox), 0);
        return false;
    }
    Platform::TDialogRequest box;
    box.Type = Platform::TDialogType::Information;
    box.Caption = QStringLiteral("Parsing Compare");
    box.Text = QStringLiteral("Parsings Match");
    box.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(box);
    return true;
}

// ---------------------------------------------------------------- Auto Format

void TBasicEditor::PopupAutoFormatClick()
{
    // Declining the question ends the command before anything is recorded or changed.
    if (!PopupAutoFormat->isEnabled() || !AskBeforeCommand(PopupAutoFormat))
        return;
    CheckpointDo(true);
    const QString abbreviation = CommandModuleAbr(StdWS.NoteType, StdWS.NotePtr);
    if (abbreviation.compare(QLatin1String("_ThemeIndex"), Qt::CaseInsensitive) == 0 ||
        abbreviation.compare(QLatin1String("_Themes"), Qt::CaseInsensitive) == 0)
        StdWS.NoteLine = 0;
    if (StdWS.NoteType == TPC) {
        TModuleCode code = mcUndefined;
        if (const BibleFil::TModuleLookup entry(StdWS.NoteType, StdWS.NotePtr); entry)
            code = entry->GetModuleCode();
        // The low seven bits of NotePtr are compared with the note number: a NotePtr of 0x85 gives
        // 5 and matches note 5. Such a note gets the plain Format; passing false is essential,
        // since true could lead from PopupFormatClick straight back here.
        if (int(code) == 8 && (StdWS.NotePtr & 0x7F) == StdWS.NoteNmbr) {
            PopupFormatClick(false);
            return;
        }
    }

    QStringList shown = MbCntrl::MemoLines(MwpBox);
    const int selStart = MbCntrl::GetSelStart(MwpBox);
    const int caret = JoinedOffset(shown, selStart);
    QStringList lines = JoinedLines();
    int column = 1, row = 0;
    MbCntrl::MapSelStart2ColumnRow(lines, caret, column, row);
    // Auto Format works from the caret's line on, but never from inside a
    // paragraph: a note typed with wrapping on has a line per row, and the
    // caret ends on its last, so its first rows would keep their references
    // unlinked and a reference wrapped over two rows would be cut.
    if (row > 0 && row < lines.size() && !lines[row].trimmed().isEmpty()) {
        NoteParagraph::TTextType kind = NoteParagraph::ttProse;
        // The bounds keep the start from going below the caret's row or above the first line,
        // whatever the paragraph search returns.
        row = qBound(0, AutoFmt::FindFirstLineInParagraph(lines, row, kind), row);
    }
    StdWS.NoteLine = row;
    // Remembered now because replacing the text scrolls the control; the same row is brought back
    // to the top at the end.
    const int firstVisible = MbCntrl::FirstVisibleRow(MwpBox);

    if (abbreviation.compare(QLatin1String("Diary"), Qt::CaseInsensitive) == 0) {
        Services::AccessoriesQueries.RecordPedometer();
        bool errorFlag = false;
        // Each call may change lines, and the loop goes on until a call answers false or raises
        // errorFlag. The flag is tested after the call because the call sets it.
        while (Services::AccessoriesQueries.AutoFormatWeather(lines, errorFlag) && !errorFlag) {
        }
    }
    RemoveHypenAndParagraphMarkers(lines);
    const bool analytical = Analytical::IsAnalytical(StdWS.NoteType, StdWS.NotePtr);
    if (analytical) {
        WorkLines = lines;
        // The interlinear formatter works on lines, and the control is written only when it
        // succeeds. Either way WorkLines is then read back from the control, so the two agree, and
        // the general formatter below is not run.
        if (GuardedCommandStep(QStringLiteral("Auto Format"),
                               [&] { AutoFmt::AutoFormatHooks().AutoFormatInterlinear(StdWS, lines); })) {
            WorkLines = lines;
            LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
            ReplaceBoxLines(lines, selStart, 0);
            TBSaveState(true);
        }
        WorkLines = JoinedLines();
        return;
    }
    ReplaceHtmlCodesWithKYVCodes(lines);
    WorkLines = lines;
    QStringList errors;
    bool formatted = false;
    // After an exception WorkLines may be half changed, so it is filled again from the control.
    // formatted is still false then, and the block that writes the result is skipped.
    if (!GuardedCommandStep(QStringLiteral("Auto Format"), [&] { formatted = AutoFmt::AutoFormat(StdWS, errors); }))
        WorkLines = JoinedLines();
    if (formatted) {
        lines = WorkLines;
        // The errors are added to the end of the note itself, below a line with an asterisk, and
        // go through the conversion and splitting with the rest.
        if (!errors.isEmpty()) {
            lines << QStringLiteral("*");
            lines << errors;
        }
        TStringList converted;
        converted.SetLines(lines);
        GrkHeb::ConvertUnicodeToKyvGreekHebrew(converted, QStringLiteral("BasicEditor.PopupAutoFormatClick"), true);
        lines = converted.ToQStringList();
        WorkLines = lines;
        LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        // The caret goes to the start so that the check afterwards can set it to what it finds. A
        // null sender makes the check cover the text from offset 0 and keeps its "no problems" box
        // away.
        ReplaceBoxLines(lines, 0, 0);
        TBSaveState(true);
        PopupCheckClick(nullptr);
        const QString text = MwpBox->toPlainText();
        // Offsets count a break as two characters but toPlainText has one, so the end of the text
        // is its size plus the number of breaks: "ab", "cd" gives 5 + 2 - 1 = 6. A caret at the
        // end means the check had nothing to show, and the earlier caret is put back.
        if (MbCntrl::GetSelStart(MwpBox) >= int(text.size()) + int(MbCntrl::MemoLines(MwpBox).size()) - 1)
            MbCntrl::SetSelStart(MwpBox, selStart);
        MbCntrl::ScrollRowToTop(MwpBox, firstVisible);
    }
    WorkLines = JoinedLines();
    const int firstLineLength = WorkLines.isEmpty() ? 0 : int(WorkLines.first().size());
    // The item stays enabled only with the caret beyond the first line: for a first line of 20
    // characters, a caret at 20 or less disables it until something enables it again.
    PopupAutoFormat->setEnabled(MbCntrl::GetSelStart(MwpBox) > firstLineLength);
}

// ---------------------------------------------------------------- Check, spelling

bool TBasicEditor::PopupCheckClick(QObject *CheckSender)
{
    // CheckSender tells who asked. A sender means the user did: the check starts near the caret,
    // may leave the caret alone and reports success. Null means another command did: the check
    // starts at the top and shows no success box. Faults are shown to both.
    CheckFailed = false;
    ++CheckCount;
    MbCntrl::TMemoTextPosition caretBefore;
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEditor.PopupCheckClick"), MwpBox, caretBefore);
    QStringList shown = MbCntrl::MemoLines(MwpBox);
    QStringList lines = JoinedLines();
    int start = 0;
    if (CheckSender) {
        int column = 1, row = 0;
        MbCntrl::MapSelStart2ColumnRow(lines, JoinedOffset(shown, MbCntrl::GetSelStart(MwpBox)), column, row);
        // Searches upwards from the caret's row for a line whose first token is a break and starts
        // the check there; without one, start stays 0. The lower of row and last index is used, so
        // an empty note skips the loop.
        for (int r = qMin(row, int(lines.size()) - 1); r >= 0; --r)
            if (Common::IsBreak(DllMisc::Token(lines[r], 1))) {
                start = MbCntrl::MapColumnRow2SelStart(lines, 1, r);
                break;
            }
    }
    const QStringList before = lines;
    UniCode::ExtendedAnsiToUnicode(lines);
    RemoveHypenAndParagraphMarkers(lines);
    // The control is rewritten only if the clean-up changed something, which spares the caret and
    // view of a note that was in order already.
    if (lines != before) {
        QStringList split = lines;
        LineSplit(split, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        ReplaceBoxLines(split, MbCntrl::GetSelStart(MwpBox), 0);
    }
    // A translation item gets the check lines of the mark-up its
    // translation lost or added.
    QStringList flagged = lines;
    if (Hooks().CheckTranslationItem(flagged, StdWS.NoteType == GRK || StdWS.NoteType == HEB) && flagged != lines) {
        lines = flagged;
        QStringList split = lines;
        LineSplit(split, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        ReplaceBoxLines(split, MbCntrl::GetSelStart(MwpBox), 0);
    }
    WorkLines = lines;
    if (Analytical::IsAnalytical(StdWS.NoteType, StdWS.NotePtr)) {
        // A footnote error is marked with "■" where it is and shown.
        int row = 0, column = 0;
        QString message;
        // The reported row is tested before it is used as an index, and the column is limited to
        // the line's length before the insert.
        if (AutoFmt::AutoFormatHooks().CheckAnalyticalFootnotes(lines, row, column, message) && row >= 0 &&
            row < lines.size()) {
            CheckFailed = true;
            lines[row].insert(qBound(0, column, int(lines[row].size())), QChar(0x25A0));
            WorkLines = lines;
            QStringList split = lines;
            LineSplit(split, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
            // The footnote column counts from 0 but MapColumnRow2SelStart counts from 1, hence the
            // added one: a mark inserted at index 5 stands in column 6. The selection then covers
            // the mark and up to three characters after it.
            const int at = SplitOffset(split, MbCntrl::MapColumnRow2SelStart(lines, column + 1, row));
            ReplaceBoxLines(split, at, 4);
            ShowCheckFault(windowTitle(), message);
            MbCntrl::SetSelection(MwpBox, at, 4);
            return false;
        }
    }
    {
        // An item of an HTML translation module: a damaged skeleton is shown
        // and the caret goes to its line.
        QString message;
        // A row that stays -1 means the fault has no known line; the message is still shown, but
        // the caret is not moved.
        int row = -1;
        if (!Hooks().ValidateHtmlTranslationItem(lines, message, row)) {
            CheckFailed = true;
            ShowCheckFault(windowTitle(), message);
            if (row >= 0 && row < lines.size()) {
                const QStringList split = MbCntrl::MemoLines(MwpBox);
                const int at = SplitOffset(split, MbCntrl::MapColumnRow2SelStart(lines, 1, row));
                MbCntrl::MemoPositionBox(MwpBox, at);
                MbCntrl::SetSelection(MwpBox, at, 0);
            }
            return false;
        }
    }
    // The check takes its starting offset from StdWS.MemoSelStart and leaves there the place to
    // show, so both fields must be set before each run.
    StdWS.MemoSelStart = start;
    StdWS.MemoSelLength = 0;
    bool passed = false;
    GuardedCommandStep(QStringLiteral("Check"), [&] { passed = EditCheck::Edit_FormCheck(StdWS, true); });
    // passed starts as false and is set only by a check that returns, so a check that throws
    // counts as failed.
    CheckFailed = !passed;
    // A clean check that has no open point ("???") to show points at the end
    // of the text: the user's caret stays where it was, so that what is typed
    // next lands there.
    const bool nothingToShow =
        passed && StdWS.MemoSelStart >= int(WorkLines.join(QStringLiteral("\r\n")).size());
    // The end is measured on the joined lines with CR LF: "ab", "cd" ends at 6, so a clean check
    // pointing at 6 has nothing to show.
    if (CheckSender && nothingToShow) {
        MbCntrl::MemoRestorePosition(QStringLiteral("BasicEditor.PopupCheckClick"), MwpBox, caretBefore, false);
    } else {
        QStringList now = MbCntrl::MemoLines(MwpBox);
        // The check's offsets belong to the joined text. Both ends are converted separately
        // because soft breaks may lie between them, which makes the shown selection longer than
        // MemoSelLength.
        const int selStart = SplitOffset(now, qMax(StdWS.MemoSelStart, 0));
        const int selEnd = SplitOffset(now, qMax(StdWS.MemoSelStart, 0) + qMax(StdWS.MemoSelLength, 0));
        MbCntrl::MemoPositionBox(MwpBox, selStart);
        MbCntrl::SetSelection(MwpBox, selStart, selEnd - selStart);
    }
    WorkLines = JoinedLines();
    SetCaret();
    if (CheckSender) {
        if (passed)
            TellCheckPassed();
        // After the result's box the keys go back to the text.
        if (isVisible()) {
            activateWindow();
            MwpBox->setFocus(Qt::OtherFocusReason);
        }
    }
    return passed;
}

// Check run by the user ends with its result: a fault has been shown where it
// is; a clean note says so.
void TBasicEditor::TellCheckPassed()
{
    Platform::TDialogRequest box;
    box.Type = Platform::TDialogType::Information;
    box.Caption = CaptionWithoutAmpersand(PopupCheck->text());
    box.Text = QStringLiteral("Check found no problems in this note.");
    box.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(box);
}

void TBasicEditor::PopupCheckAndSpellClick()
{
    // Spelling starts only after a check that passed. The null sender avoids a success box between
    // the two steps.
    if (PopupCheckClick(nullptr))
        PopupSpellCheckClick();
}

void TBasicEditor::PopupSpellCheckClick()
{
    if (!PopupSpellCheck->isEnabled())
        return;
    if (KyvTypes::IsMyComputer()) {
        // The developer hears how the spelling dictionaries stand.
        if (!Spell::IsSystemDictionaryInstalled())
            IOLib::SignalContinueInfo(
                QStringLiteral("~~~BasicEd.PopupSpellCheckClick - Spelling Dictionary not installed"));
        const bool available = Spell::InitialSpell();
        IOLib::SignalContinueInfo(QStringLiteral("~~~BasicEd.PopupSpellCheckClick - Spelling Dictionary after initial=") +
                                  (available ? QStringLiteral("True") : QStringLiteral("False")));
    }
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEditor.PopupSpellCheckClick"), MwpBox, position);
    QStringList lines = JoinedLines();
    // The text is cleaned up before the dialog gets it, and lines keeps that cleaned state for the
    // comparison after the dialog.
    UniCode::ExtendedAnsiToUnicode(lines);
    RemoveHypenAndParagraphMarkers(lines);
    QStringList corrected = lines;
    // The dialog runs a loop of its own: the main window's close (a logout)
    // may take this editor away meanwhile, and then nothing here is touched.
    const QPointer<TBasicEditor> alive(this);
    const bool shown =
        CommandHooks().SpellCheckForm(static_cast<QObject *>(this), corrected, StdWS.NoteType, StdWS.NotePtr);
    if (!alive)
        return;
    if (!shown) {
        if (KyvTypes::IsMyComputer())
            IOLib::SignalContinueInfo(
                QStringLiteral("~~~BasicEd.PopupSpellCheckClick - Spelling Dictionary not enabled."));
        // The user is told why nothing opens: no dictionary at all, or one
        // that is there and not chosen yet.
        const QString why = Spell::NoDictionaryMessage();
        if (!why.isEmpty()) {
            Platform::TDialogRequest box;
            box.Type = Platform::TDialogType::Information;
            box.Caption = CaptionWithoutAmpersand(PopupSpellCheck->text());
            box.Text = why;
            box.Buttons = Platform::dbOK;
            Platform::Dialogs().Show(box);
        }
        return;
    }
    // Reached only when the dialog was shown and the editor still exists. WorkLines takes the
    // corrected text before LineSplit adds soft breaks to it.
    CheckpointDo(true);
    WorkLines = corrected;
    LineSplit(corrected, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    ReplaceBoxLines(corrected, position.SelStart, 0);
    // The comparison is with the lines handed to the dialog, so the save runs only if the dialog
    // changed them.
    if (WorkLines != lines)
        TBSaveState(true);
    MbCntrl::MemoRestorePosition(QStringLiteral("BasicEditor.PopupSpellCheckClick"), MwpBox, position, true);
    BringToFront();
}

// ---------------------------------------------------------------- paragraphs, old English

void TBasicEditor::PopupNumberParagraphsClick()
{
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEditor.PopupNumberParagraphsClick"), MwpBox, position);
    CheckpointDo(false);
    WorkLines = JoinedLines();
    // The sermon setting covers notes 2 to 3565, both included: these pass 4 to the paragraph
    // formatter, while notes 1 and 3566 pass 0.
    const bool sermon = SermonFormat::IsSpurgeonSermon(StdWS.NoteType, StdWS.NotePtr) &&
                        StdWS.NoteNmbr >= 2 && StdWS.NoteNmbr <= 3565;
    Editrtns::Edit_FormatParagraphNumbers(StdWS, sermon ? 4 : 0);
    // This second step continues on WorkLines as the first one left it, so the two cannot change
    // places without changing the input of both.
    AutoFmt::AutoFormatHooks().AddParagraphNumbers(WorkLines, 0);
    QStringList lines = WorkLines;
    LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    ReplaceBoxLines(lines, position.SelStart, 0);
    MbCntrl::MemoRestorePosition(QStringLiteral("BasicEditor.PopupNumberParagraphsClick"), MwpBox, position, true);
    TBSaveState(true);
}

void TBasicEditor::PopupUpdateOldEnglishClick(bool FromMenu)
{
    if (!PopupUpdateOldEnglish->isEnabled() || !AskBeforeCommand(PopupUpdateOldEnglish))
        return;
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEditor.PopupUpdateOldEnglishClick"), MwpBox, position);
    CheckpointDo(true);
    WorkLines = JoinedLines();
    // The control, caret and save are touched only when the update answers true.
    if (SermonFormat::UpdateOldEnglish(StdWS.NoteType, StdWS.NotePtr, WorkLines, FromMenu)) {
        TBSaveState(true);
        QStringList lines = WorkLines;
        LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        ReplaceBoxLines(lines, position.SelStart, 0);
        MbCntrl::MemoRestorePosition(QStringLiteral("BasicEditor.PopupUpdateOldEnglishClick"), MwpBox, position,
                                     true);
    }
    // Once the update has run, the item is switched off whether or not it changed anything. A
    // declined question returns earlier and leaves it enabled.
    PopupUpdateOldEnglish->setEnabled(false);
}

// ---------------------------------------------------------------- verbs, hex, verse list

bool TBasicEditor::PopupNotFixRtn()
{
    if (MbCntrl::GetSelLength(MwpBox) <= 0)
        return false;
    CheckpointDo(false);
    const QStringList shown = MbCntrl::MemoLines(MwpBox);
    QStringList lines = JoinedLines();
    // Both ends of the selection are carried into the joined lines one by one, because soft breaks
    // inside the selection would make its shown length wrong there. They are then turned into rows
    // and columns for FixNotVerbs.
    const int start = JoinedOffset(shown, MbCntrl::GetSelStart(MwpBox));
    const int end = JoinedOffset(shown, MbCntrl::GetSelStart(MwpBox) + MbCntrl::GetSelLength(MwpBox));
    int startColumn = 1, startRow = 0, endColumn = 1, endRow = 0;
    MbCntrl::MapSelStart2ColumnRow(lines, start, startColumn, startRow);
    MbCntrl::MapSelStart2ColumnRow(lines, end, endColumn, endRow);
    if (!FixNotVerbs(lines, startRow, startColumn, endRow, endColumn))
        return false;
    WorkLines = lines;
    QStringList split = lines;
    LineSplit(split, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    // The caret is put at the start of the selection's last row on purpose: PopupFormatClick below
    // formats the paragraph that holds the caret.
    ReplaceBoxLines(split, SplitOffset(split, MbCntrl::MapColumnRow2SelStart(lines, 1, endRow)), 0);
    TBSaveState(true);
    PopupFormatClick(false);
    return true;
}

void TBasicEditor::PopupShowHexClick()
{
    // Qt gives a line break inside a selection as U+2029, so that is the character passed on to
    // ShowHexText for a line end.
    const QString selected = MwpBox->textCursor().selectedText();
    Platform::TDialogRequest box;
    box.Type = Platform::TDialogType::Information;
    box.Caption = QStringLiteral("Show Hex");
    box.Text = ShowHexText(selected);
    box.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(box);
}

void TBasicEditor::PopupAddToUserVerseListClick(bool Replace)
{
    QString text = MwpBox->textCursor().selectedText();
    // Qt separates the lines of a selection with U+2029, which is turned into a line feed here.
    // Without a selection the whole note is used, joined with CR LF and less its last character.
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    if (text.isEmpty()) {
        text = JoinedLines().join(QStringLiteral("\r\n"));
        text.chop(1);
    }
    AddToUserVerseList(text, Replace);
    MbCntrl::SetSelStart(MwpBox, MbCntrl::GetSelStart(MwpBox));
}

// ---------------------------------------------------------------- backup and developer items

void TBasicEditor::PopupBackupClick()
{
    // The save has to come first, so that the backup includes what was typed last. The module is
    // then set as the default before the backup command opens.
    ForceSave();
    Services::BackupServices.SetDefaultBackupModule(CommandModuleAbr(StdWS.NoteType, StdWS.NotePtr), true);
    ShellCommands::Handler(miToolsBackup)(static_cast<QObject *>(this));
    MwpBox->setFocus();
}

void TBasicEditor::TBBackupClick()
{
    SetAutoSaveTimer(60);
    PopupBackupClick();
    ForceSave();
    // Taken after the second save, so MemoText matches the control's text as it stands when the
    // command ends.
    MemoText = MwpBox->toPlainText();
}

void TBasicEditor::PopupCustomLinkClick()
{
    CheckpointDo(true);
    WorkLines = JoinedLines();
    // The copy shows whether a link was really made; if not, the control is left alone and nothing
    // is saved.
    const QStringList before = WorkLines;
    SermonFormat::CreateSermonLink(
        WorkLines, JoinedOffset(MbCntrl::MemoLines(MwpBox), MbCntrl::GetSelStart(MwpBox)), StdWS.NoteNmbr);
    if (WorkLines != before) {
        QStringList lines = WorkLines;
        LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        ReplaceBoxLines(lines, MbCntrl::GetSelStart(MwpBox), 0);
        TBSaveState(true);
    }
}

void TBasicEditor::PopupAutoFormatReplaceListClick(const QString &ListName)
{
    // The clicked place is used when there is one, otherwise the caret. The offset was measured on
    // the shown lines, so it is mapped on those and not on the joined ones.
    const int at = PopupSelStart >= 0 ? PopupSelStart : MbCntrl::GetSelStart(MwpBox);
    const QStringList lines = MbCntrl::MemoLines(MwpBox);
    int column = 1, row = 0;
    MbCntrl::MapSelStart2ColumnRow(lines, at, column, row);
    if (row < 0 || row >= lines.size())
        return;
    const QString line = lines[row];
    // Columns count from 1 and string indexes from 0. In "In the house" column 5 gives index 4;
    // the loops widen this to 3 and 6, and the word is "the". A click with no letter or figure on
    // either side gives an empty word.
    int first = qBound(0, column - 1, int(line.size()));
    int last = first;
    while (first > 0 && line[first - 1].isLetterOrNumber())
        --first;
    while (last < line.size() && line[last].isLetterOrNumber())
        ++last;
    const QString word = line.mid(first, last - first);
    const QString list = AddItemToList(StdWS, ListName, word);
    // An empty result means there is no list to open.
    if (!list.isEmpty())
        BasicEditorFormInit(nullptr, ntUndefined, -1, -1, list, QString(), 0, 0, esForm);
}

void TBasicEditor::PopupWrapEditorTextClick()
{
    WrapEditorTextClick();
    // A checkable item flips its own tick when clicked, so the tick is set again from the option,
    // which is what really decides the wrapping.
    if (PopupWrapEditorText)
        PopupWrapEditorText->setChecked(KyvTypes::Opt.PreferencesWrapEditorText);
}

} // namespace BasicEd
