#pragma once
// The notes editor window (unit BasicEd): a free-floating editor of one note
// of a text note set or of one text file, in the program's markup, in a
// plain multi-line edit control. Several may be open, one per item; a second
// request for an open item brings its editor forward. When an editor closes,
// the source of its request decides whom it notifies.
#include "core/KyvTypes.h"
#include "core/VirtualKeys.h"
#include "notes/BasicEdLines.h"
#include "notes/MbCntrl.h"
#include "notes/MemoChkPt.h"
#include "notes/ui/NotesUiHooks.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <memory>

class QPlainTextEdit;
class QToolButton;
class QLabel;
class QKeyEvent;
class QMenu;
class QAction;
class QTableWidget;
class TWindowTimer;
class TMdiChild;

namespace BasicEd {

// The tool bar's buttons, left to right.
enum TToolButton {
    tbSave, tbBold, tbItalics, tbUnderline, tbLargeFont, tbSmallFont, tbFind, tbReplace, tbCut, tbCopy, tbPaste,
    tbGreek, tbHebrew, tbLatin, tbCheckpointUndo, tbUnicode, tbBackup, ToolButtonCount
};

class TBasicEditor : public QWidget {
    Q_OBJECT

public:
    explicit TBasicEditor(QWidget *Owner);
    ~TBasicEditor() override;

    // ---- controls
    QWidget *ToolBar = nullptr;
    QPlainTextEdit *MwpBox = nullptr;
    std::array<QToolButton *, ToolButtonCount> ToolButtons{};
    QLabel *TBCheckpointNumber = nullptr;
    QToolButton *CmdEditorNext = nullptr;
    // Shown while hover look-ups are on and allowed; no click action.
    QToolButton *CmdFloatWindow = nullptr;
    QToolButton *CmdFontPlus = nullptr;
    QToolButton *CmdFontMinus = nullptr;
    QToolButton *CmdEditorFontSize = nullptr;
    QToolButton *CmdHelp = nullptr;
    std::unique_ptr<TWindowTimer> UpdateFormCaption;
    std::unique_ptr<TWindowTimer> UpdateSaveRequiredStatus;
    std::unique_ptr<TWindowTimer> AutoSaveTimer;
    std::unique_ptr<TWindowTimer> BringToFrontTimer;
    std::unique_ptr<TWindowTimer> KeyDownTimer;
    std::unique_ptr<TWindowTimer> SmartMouseMoveTimer;
    QWidget *UnicodePanel = nullptr;
    QTableWidget *UnicodeCharacters = nullptr;

    // ---- state
    TCheckPointMemo CheckPointMemo;
    QPointer<TMdiChild> Child;
    TEditorSource EditorSource = esForm;
    QString FormTitle;
    bool InsertMode = true;
    QString MemoText;
    int ModuleTextSize = 0;
    QString MwpBoxHint;
    bool PreviewFlg = false;
    bool SaveExitFlg = false;
    bool SaveState = false;
    QPointer<QObject> Sender;
    QString SenderClassName;
    QString TimeStamp;
    bool WindowMaximized = false;
    int EditorZOrder = 0;
    TWorkSpace StdWS;
    QStringList WorkLines; // StdWS.Lines
    QPointer<QObject> CallerForm;
    int DeleteAndReplaceCount = 0;
    int KeyDownTimerInterval = 0;
    int MouseClickCount = 0;
    TShiftState ShiftState;
    int MwpBoxSelStart = 0;
    bool SendFocusMsg = false;

    // ---- loading (FormInit): the request copied into the work space, the
    // text read and placed. False when nothing could be loaded (the editor
    // then shows its hint).
    bool FormInit(QObject *Sender, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, const QString &FileName,
                  const QString &PositionString, int NoteLine, int NoteChar, TEditorSource Source);

    // ---- saving
    // Writes the text when it changed; Sender null is an internal save. True
    // when the text is saved (or was unchanged); a failure is reported and
    // leaves the text changed.
    bool TBSaveClick(QObject *Sender);
    bool IsWorkSpaceChanged() const;
    void ForceSave();
    void TBSaveState(bool State);
    void SetAutoSaveTimer(int Seconds);
    void AutoSaveTimerTimer();
    void UpdateSaveRequiredStatusTimer();
    // Drops the changes: the text as last loaded or saved.
    void DiscardChanges();

    // ---- the file on disk. What the file held when the text was loaded or
    // last saved here: a save first compares it with the file as it is now,
    // so that a change made by another program is never overwritten unasked.
    struct TDiskState {
        QString Path;             // the note file or the edited file
        bool Exists = false;
        QDateTime Modified;
        qint64 Size = -1;
        QStringList NoteLines;    // a note set: this note's lines as read
        // A note set: the lines this editor's last save handed to the
        // engine, which a failed write keeps and writes later.
        std::optional<QStringList> OwnNoteLines;
        bool operator==(const TDiskState &Other) const
        {
            return Path == Other.Path && Exists == Other.Exists && Modified == Other.Modified && Size == Other.Size;
        }
    };
    TDiskState DiskState;
    // The file's state as it is now (for a note set, its note's lines too).
    TDiskState CurrentDiskState() const;
    void RememberDiskState();
    enum TDiskCheck { dcWrite, dcStop };
    // Before a save: dcWrite when the file is as this editor last saw it, or
    // only other notes of its file changed (those are read again, so the
    // save keeps them), or the user chose to keep this text. Otherwise the
    // file's text is reloaded or this text saved under another name, as the
    // user chose, and dcStop. An automatic save stops without asking.
    TDiskCheck CheckDiskBeforeSave(bool Automatic);
    // The text read again from the disk; the editor's own text stays in a
    // checkpoint (Undo Checkpoint brings it back).
    void ReloadFromDisk();

    // Save Exit (Alt+F4): saves, then moves to the next entry of the
    // auto-edit list, or closes the editor when there is none.
    void PopupSaveExitClick();
    // Save Exit's first step: a sermon note holding paragraph numbers is
    // renumbered (Number Paragraphs); true when it was.
    bool RenumberSermonParagraphs();
    // Writes the text under FileName (a forced save) while the editor goes
    // on with the file it opened, its changed state kept. With an empty name
    // the save dialog asks.
    bool PopMenuSaveAsClick(const QString &FileName = QString());
    // The first line too long for saving reformats all paragraphs at the
    // developer level; true when that happened.
    bool FormatLongLinesOnSave();
    bool IsFormatLongLinesOnSave() const;
    // Soft breaks joined in the edit control's lines and split again at the
    // wrap column, the caret kept on its character.
    void LineUpdate();
    // The edit control's text without soft breaks.
    QStringList JoinedLines() const;

    // ---- keys (Key is a virtual-key code, set to 0 when consumed)
    enum TKeySource { ksEditControl, ksFindBox };
    void KeyDownRtn(int &Key, TShiftState Shift, TKeySource Source = ksEditControl);
    void KeyDownTimerSet(int Ticks);
    void KeyDownTimerTimer();
    void SetCursorShape();
    void SetFloatingWindowState();
    // Ctrl+Tab: the main window's first text window takes the keyboard;
    // false when none is open (the main window is activated instead).
    bool FocusFirstTextWindow();

    // ---- mouse (BasicEdMouse.cpp); points in the edit control's viewport
    // The last press, move and release; the pointer is the latest of them.
    TCaret MouseDownCaret{-1, -1, -1};
    TCaret MouseMoveCaret{-1, -1, -1};
    TCaret MouseUpCaret{-1, -1, -1};
    TCaret MousePointerCaret{-1, -1, -1};
    // Hover look-ups of this editor (follows the main menu's option).
    bool FloatingWindowLookupFlg = true;
    void MwpBoxMouseDown(Qt::MouseButton Button, TShiftState Shift, const QPoint &Point);
    void MwpBoxMouseMove(TShiftState Shift, const QPoint &Point);
    void MwpBoxMouseUp(Qt::MouseButton Button, TShiftState Shift, const QPoint &Point);
    // A link under the pointer into a text note set opens its note; true
    // when an editor opened.
    bool MwpBoxDblClick();
    void SmartMouseMoveTimerTimer();
    void BringToFrontTimerTimer();

    // ---- markup, case, clipboard, special characters
    void InsertFormatCodes(const QString &Open, const QString &Close, TFormattingCode Kind);
    void TBBoldClick();
    void TBUnderlineClick();
    void TBItalicsClick();
    void TBSmallFontClick();
    void TBLargeFontClick();
    void TBHebrewClick();
    void TBGreekClick();
    void TBLatinClick();
    void ChangeHightlightedTextCase();
    void TBCutClick();
    void TBCopyClick();
    void TBPasteClick();
    void TBUnicodeClick();
    void UnicodeCharactersSelectCell(int Column, int Row);
    void WrapEditorTextClick();

    // ---- checkpoints
    void CheckpointDo(bool Save);
    void CheckpointUnDo();
    // Null sender (Ctrl+Z) asks first.
    void TBCheckpointUndoClick(QObject *Sender);

    // ---- caption, timers, closing
    QString CaptionText() const;
    void UpdateCaption();
    void UpdateFormCaptionTimer();
    void StopTimers();
    void EditorClosing(bool Closing);
    bool IsEditorClosing() const;
    void SetCaret();
    // The window on the screen: the MDI sub-window in MDI mode, else itself.
    QWidget *Frame();
    void BringToFront();

    // In the note set that adds Strong's numbers to a Bible, a click inside
    // a number (no selection) selects the whole number.
    void SelectStrongsNumberAtCaret();
    // The edit control's text replaced by Lines (one undo step), SelLength
    // characters from SelStart selected, the top row kept.
    void ReplaceBoxLines(const QStringList &Lines, int SelStart, int SelLength);

    // Column and row (1-based, 0-based) of the caret.
    void CaretColumnRow(int &Column, int &Row) const;

    // ---- the pop-up menu and its commands (BasicEdPopupMenu.cpp)
    QMenu *PopupMenu = nullptr;
    QAction *PopupFormat = nullptr;
    QAction *PopupAutoFormat = nullptr;
    QAction *PopupCheck = nullptr;
    QAction *PopupSpellCheck = nullptr;
    QAction *PopupCheckAndSpell = nullptr;
    QAction *PopupSaveExit = nullptr;
    QAction *PopupSaveAs = nullptr;
    QAction *PopupAddToUserVerseList = nullptr;
    QAction *PopupNotFix = nullptr;
    QAction *PopupWrapEditorText = nullptr;
    QAction *PopupNumberParagraphs = nullptr;
    QAction *PopupUpdateOldEnglish = nullptr;
    QAction *PopupFormatAllParagraphs = nullptr;
    QAction *PopupBackup = nullptr;
    QAction *PopupShowHex = nullptr;
    QAction *PopupCustom = nullptr;
    QAction *PopupCustomLink = nullptr;
    QAction *PopupAutoFormatReplaceWord = nullptr;
    QAction *PopupAutoFormatReplaceBookName = nullptr;
    bool CheckFailed = false;
    int CheckCount = 0;
    // Where the pop-up menu was opened (system offset), for the replace lists.
    int PopupSelStart = -1;
    void CreatePopupMenu();
    void ShowPopupMenu(const QPoint &Position);
    void PopupMenuPopup();
    // A menu shortcut of the pop-up menu; true when it ran.
    bool RunPopupShortcut(int Key);
    // Runs one command of the editor. Whatever it throws is reported with
    // the command's name and stops there: the edit control gets back the
    // text and selection it had before the command, and the program goes on.
    void RunEditorCommand(const QString &Name, const std::function<void()> &Command);
    void PopupFormatClick(bool FromMenu);
    void PopupAutoFormatClick();
    bool PopupCheckClick(QObject *CheckSender);
    void TellCheckPassed();
    void PopupSpellCheckClick();
    void PopupCheckAndSpellClick();
    void PopupNumberParagraphsClick();
    void PopupUpdateOldEnglishClick(bool FromMenu);
    void PopupFormatAllParagraphsClick();
    // An analytical verse: all paragraphs formatted, then its parsings
    // compared with the reference module; "Parsings Match" when they agree,
    // else the reference lines are shown below the note. True on a match.
    bool PopMenuAnalyticalCompareClick();
    void PopupBackupClick();
    void TBBackupClick();
    void PopupShowHexClick();
    void PopupAddToUserVerseListClick(bool Replace);
    bool PopupNotFixRtn();
    void PopupCustomLinkClick();
    void PopupAutoFormatReplaceListClick(const QString &ListName);
    void PopupWrapEditorTextClick();
    // The enabled states that a checkpoint keeps ("1 0 1") and gives back.
    QString PopupStates() const;
    void RestorePopupStates(const QString &States);

protected:
    bool event(QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The edit control's viewport events (BasicEdMouse.cpp); true when taken.
    bool MwpBoxMouseEvent(QEvent *Event);
    bool inMouseEvent_ = false;
    void FormCreate();
    void CreateToolBar();
    bool LoadText(QObject *Sender);
    void PlaceSelection(int &SelStart, int &SelLength);
    void AutoPositionSelStart(int &SelStart, int &SelLength);
    void HandleMessage(uint32_t Msg, uintptr_t WParam);
    // The closing steps once the text is settled: false when the save the
    // user asked for failed (the editor then stays open).
    bool FormCloseQuery();
    bool PopSaveExit();
    void Notify();
    void ChangeFontSize(int Delta);
    bool InsertWouldExceedLimit(int Adding) const;
    // Says, once for each editor, why text that would pass the limit is
    // refused; true when Adding characters would.
    bool RefuseOverLimit(int Adding);
    bool overLimitSaid_ = false;
    bool MwpBoxKeyDown(QKeyEvent *Event);
    bool MwpBoxKeyPress(QKeyEvent *Event);
    void MwpBoxKeyUp(QKeyEvent *Event);
    bool MwpBoxKeyPressNewLine();
    bool MwpBoxKeyPressSpace();
    void MwpBoxProcessTabKey(bool Back);
    bool RunMenuShortcut(int Key, TShiftState Shift);
    void UnicodeCharactersInitial();
    void UnicodeCharactersInitialExtraCharacters();
    void ReportForeignMarkers(const QList<int> &Rows);
    bool closing_ = false;
    bool loading_ = false;
    bool tabPressed_ = false;
    bool keyPressed_ = false;
    int heldPageKey_ = 0;
};

// ---- editor-wide typing state
// The wrap column (23..70), from the last resize or font change.
int &WrapColumn();
// Recomputes the wrap column from the edit control's client width.
void SetWrapColumn(const QPlainTextEdit *Memo);
// Floating-window lookups are allowed (false while the key-down timer runs).
bool &FloatingWindowLookupAllowed();
// Every editor's look-up switch set from the main menu's option again.
void CmdFloatWindowInitial();

// Marking a text changed failed this many times (all editors).
int &SaveStatusFailureCount();
// Tests: runs while the save button changes state; one that throws stands
// for a failure of the marking.
std::function<void()> &SaveStateFaultForTesting();

// The special-character grid: 19 columns, 9 rows; the text of a cell.
inline constexpr int UnicodeColumns = 19;
inline constexpr int UnicodeRows = 9;
QString UnicodeCharacterCell(int Column, int Row);

// ---- opening and the list of open editors
QObject *BasicEditorFormInit(QObject *Sender, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                             const QString &FileName, const QString &PositionString, int NoteLine, int NoteChar,
                             TEditorSource EditorSource);
// The open editor of the item. File names are found case-insensitively on
// disk, so two spellings of one file are one item: the resolved paths are
// compared.
TBasicEditor *FindEditorForm(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, const QString &FileName);
const QList<TBasicEditor *> &Editors();
TBasicEditor *CurrentEditor();

void CloseAllBasicEditors();
bool IsBasicEditorActive();
bool IsBasicEditorClipboardTarget();
// No open editor holds unsaved text.
bool IsBasicEditorDataSaved();
bool IsBasicEditorForm(QObject *Form);
bool BasicEditorBringToFront();
void BasicEditorMinimizeRestore(bool Visible);
void BasicEditorSetColor();
void BasicEditorSetFont();
void CmdEditorNextInitial();
void CmdEditorNextClick(TBasicEditor *From);
// The twelve main-window items that must wait while an editor is open.
void EnableMainMenuItems(bool Enable);
// Exit is offered only while every editor's text is saved.
void EnableMainMenuExit();
void FormRefreshCallerForm(QObject *Form);
// Shows a note just written in every open notes window of its set, wherever
// the editor was opened from.
void RefreshNoteWindows(TNoteType NoteType, TNotePtr NotePtr);
// Pastes Text at the caret of the current editor.
void BasicEditorPaste(const QString &Text);
// Saves every changed editor; false when one failed.
bool SaveAllBasicEditors();
// Drops the changes of every editor.
void DiscardAllBasicEditors();

QString EditFileFilter();
// The consolidated text file of a module's notes, empty when it has none.
QString IsNoteConsolidated(const QString &ModuleAbr);
// Every line begins with a blank: the common indent is removed.
void RemoveSpuriousIndent(QStringList &Lines);
// The offset in Memo text of the position in a text window's text: after the
// same count of letters and digits.
int RichBoxSelStartToMemoSelStart(const QString &RichText, int RichPosition, const QString &MemoText);

// Tests: forget every editor (the windows are closed without questions).
void ResetEditors();

} // namespace BasicEd
