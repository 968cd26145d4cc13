#pragma once
// The main window TMdiForm (unit Quorvel): the frame with the main menu, the
// tool-bar area with the function-key buttons, the status area and the client
// area (a QMdiArea in MDI mode, a plain area under top-level text windows
// otherwise). It holds the program-wide state (TMainForm for core,
// TMdiFormState for the rest), routes every command to its handler, and runs
// the start-up sequence once the posted CM_Initialization arrives; the frame
// stays hidden until that sequence has finished.
#include "core/MainForm.h"
#include "shell/CommandRouting.h"
#include "shell/MdiFormState.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

class TMdiForm : public QMainWindow, public TMainForm, public TMdiFormState, public CommandRouting::TCommandTarget {
    Q_OBJECT

public:
    // PostInitialization false leaves the start-up to the caller (tests that
    // look at the frame and its tables only).
    explicit TMdiForm(QWidget *parent = nullptr, bool PostInitialization = true);
    ~TMdiForm() override;

    // ---- TMainForm
    QObject *WindowObject() override { return this; }
    void KillTimers() override;
    void FreeDictionaryForm() override;
    void CloseWindow() override { close(); }
    bool IsMinimized() const override { return isMinimized(); }
    void MinimizeForErrorBox() override;
    void RestoreAfterErrorBox() override;
    void BringToFrontForSecondCopy() override;
    void SignalMultiInstance() override;
    QRect FrameGeometry() const override { return frameGeometry(); }
    void MoveTo(int Left, int Top) override { move(Left, Top); }
    void SetCaption(const QString &Text) override;

    // ---- commands
    // Fills MenuItems and checks the command table (a missing item is a
    // fatal internal error).
    void MenuInit();
    // The captions of message 225; false when it ran out (the program is
    // then told to shut down).
    bool MenuTitleLoad();
    void StandardShortCuts();
    // Commands whose handler is not built yet are disabled.
    void EnableBuiltCommands();
    QAction *MenuItem(int Id) const;
    QToolButton *FunctionKeyButton(int Index) const { return ToolBarButton(Index < 12 ? Index : -1); }
    QToolButton *ToolBarButton(int Index) const;
    QToolButton *FixedButton(const QString &Name) const;
    // The frame's key handler (key preview); true when consumed.
    bool FormKeyDown(int VirtualKey, TShiftState Shift);
    void ForwardedKey(int &Key, Qt::KeyboardModifiers Modifiers);

    // ---- tool bar (QuorvelToolBar.cpp)
    // Captions, hints and shortcuts of every button; the command items take
    // the buttons' keys.
    void SetButtons();
    // Buttons 13 and 14 show whether the floating-window look-ups are on.
    void SetButtonsForFloatingWindowLookups();
    void FormButtonAdd(int Id);
    void FormButtonDelete(int Id);
    void FormButtonResetToolBar();
    void FormButtonShortCutAdd(int Id);
    void FormButtonShortCutDelete(int Id);
    // After a desktop replaced the button records: a control for every
    // record, none for records gone, the extra buttons' keys registered,
    // captions, hints and layout refreshed.
    void ButtonsFromDesktop();
    // Lays out the bar, its fixed buttons and the status line.
    void FormResize();
    // A right press on the bar at X: a new button and its editor (power
    // users; message 135 for others).
    void ToolBarAreaMouseDown(int X);
    // The fixed buttons at the bar's right end.
    void CmdFontMinusClick();
    void CmdFontPlusClick();
    // The new text size to the frame, the settings file and every window.
    void CmdFontUpdate();
    void CmdDefaultClick();
    void CmdTabWindowClick();
    // The status line and the View menu's display-option checks.
    void StatusUpDt();
    void ShowWindowMenuMarks();
    void SetRng(TNotePtr NotePtr, const QString &RangeText);
    // The key as the menus show it ("Ctrl+F1", "Shift+K"); empty for 0.
    static QString ShortCutToText(uint16_t ShortCut);
    static uint16_t TextToShortCut(const QString &Text);

    // ---- messages, timers, activation and closing (QuorvelEvents.cpp)
    // A private message posted to the frame (CM_ExecuteDictionary ..
    // CM_DirectoryBackup); false for others.
    bool FrameMessage(uint32_t Msg);
    void CloseTimerTimer();
    void FloatTimerTimer();
    void ConnectFloatingWindows();
    void FloatTimerDelayTimer();
    void BringToFrontTimerTimer();
    void BringToFrontChildTimerTimer();
    // Saves the desktop and starts the 300000 ms count again; nothing before
    // the start-up desktop is applied or once the close has begun (either
    // would write a desktop without its windows).
    void SaveDesktopTimerTimer();
    // Once start-up has finished: the frame, then the note editor (when
    // EditorFirst and it can) or else the active text window, to the front.
    void BringFormToFront(int SenderKind, bool EditorFirst);
    void SetFocusOnMainMenuBar();
    // Toggles WindowMaximized; becoming true fits the frame to the work
    // area. Always 0.
    int WindowMaximizeRestore();
    void WindowSizeAndPositionSave();
    void WindowSizeAndPositionRestore();
    enum TSysCommand { scMinimize, scMaximize, scRestore };
    // Minimise, maximise and restore as the frame's own notion of them.
    void SysCommand(TSysCommand Command);
    // The frame moved: top-level text windows follow by the same distance.
    void FormMove();
    // The screens changed: the work area is read again and a maximised
    // frame fits it.
    void DisplayChange();
    void AppOnActivate();
    void AppOnDeActivate();
    bool IsShuttingDown() const { return shuttingDown_; }

    // ---- start-up
    void FormShowRtn();
    void CM_InitializationMsg();
    // The start-up's result: 0, or the failure's return code.
    int StartupResult() const { return startupResult_; }
    void SetFocusForStartup();
    // The step after the start-up routine: when another program already
    // serves itself from the request interpreter, the frame goes minimised
    // and no text window takes the focus; otherwise a text window gets it.
    // True when the frame was minimised.
    bool MinimiseForServerOrFocus();
    // Shows the frame; when showing moved its client area, top-level text
    // windows move with it (ClientOriginYNonMidFormAdjust: how far it went up).
    void ShowFrameWithChildren();
    // Hall of Shame, Maps and Charts and the tile checks as the message
    // file and the catalogue allow (after the commands are enabled).
    void ApplyMessageItemRules();

    // How many times a second copy asked this window to come forward.
    int SecondCopyRequests() const { return secondCopyRequests_; }

    // ---- TCommandTarget
    TMdiFormState &State() override { return *this; }
    bool FileMenuEnabled() const override;
    bool CommandEnabled(TMenuItems Id) const override;
    void RunCommand(TMenuItems Id) override;
    void BringNoteEditorToFront() override;
    void OpenButtonEditor(int Button) override;
    void HideFloatingWindows() override;
    bool AudioTakesKey(int VirtualKey, TShiftState Shift) override;
    bool ParseHypertext(const QString &Text, THT &Link) override;
    void OpenImage(const QString &NoteLang, TNotePtr NotePtr, int NoteNmbr) override;
    void OpenPassage(int Verse) override;
    void OpenCrossReferences(const TVerseListArray &Verses) override;
    void PlayMedia(TNoteType Kind, const QString &Item) override;
    void OpenLink(const QString &Target) override;
    void OpenNote(const QString &NoteLang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                  const QString &Modifier) override;

    QWidget *ToolBarArea = nullptr;
    QWidget *StatusArea = nullptr;
    QLabel *StatusLine = nullptr;
    QLabel *WebSite = nullptr;
    QWidget *ClientArea = nullptr;

signals:
    // The frame has closed (also when start-up closed it before it was ever
    // shown, which ends no event loop by itself).
    void Closed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate(bool PostInitialization);
    void BuildMenus();
    void BuildToolBarArea();
    void InstallBuiltHandlers();
    // The Window menu's arrangements and what the tiling asks of the frame.
    void InstallTileHandlers();
    // Clipboard, printer page, calendars and look-up switches
    // (QuorvelCommands.cpp); and the text box's links back to them.
    void InstallWindowCommands();
    void UninstallWindowCommands();
    void MakeButtonControl(int Id);
    void SyncButtonShortCutItems();
    void SetFixedButtonIcons();
    void SetFixedButtonHints();
    void ConnectFrameEvents();
    // Resizes of the bar, right presses on it and on its buttons; true when taken.
    bool ToolBarEvent(QObject *Watched, QEvent *Event);
    // Step 2 of the close: false when this close is refused.
    bool CloseAllowed();

    std::array<QAction *, MenuCommands::CommandCount + 1> MenuItems{};
    Qt::WindowStates stateBeforeErrorBox_;
    bool closed_ = false;
    bool closeRefusalArmed_ = true;
    bool shuttingDown_ = false;
    bool inSysCommand_ = false;
    bool initialised_ = false;
    int startupResult_ = 0;
    int secondCopyRequests_ = 0;
};
