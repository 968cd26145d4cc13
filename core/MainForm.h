#pragma once
// The main window as the core services see it. The window itself (TMdiForm)
// is a widget of the application shell; while it exists it registers itself
// here, and core code reads and writes these fields and asks it for the few
// things only the window can do. MdiForm is null while there is no window.
#include "core/KyvTypes.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QObject;
class QTimer;
class TStringList;

class TMainForm {
public:
    TMainForm();
    virtual ~TMainForm();
    TMainForm(const TMainForm &) = delete;
    TMainForm &operator=(const TMainForm &) = delete;

    // Fields the core services read or write.
    bool DebugFlg = false;
    bool MdiLoaded = false;
    bool EnvLoaded = false;
    bool FormShowExitCompleted = false; // the first showing has finished
    bool AppActivationFlg = false;
    bool ShowHintsFlg = false;
    QString DeskTopTitle;
    // The folder where bookkeeping client folders were found, ending in "/",
    // or empty; written by the bookkeeping's client search.
    QString AccountPath;
    QString CmdOKCaption, CmdCancelCaption, CmdHelpCaption, CmdExitCaption, CmdYesCaption, CmdNoCaption,
        CmdBrowseCaption, CmdApplyCaption;
    QString MsgDlgConfirm, MsgDlgError, MsgDlgInformation, MsgDlgWarning;

    // Lists owned by the window; freed through the string-list registry at
    // shut-down (null when the window never made them).
    TStringList *DictionaryIndices = nullptr;
    TStringList *CustomCascadeTypes = nullptr;
    TStringList *SearchModules = nullptr;
    TStringList *BookMarks = nullptr;
    TStringList *MenuDisplayTitles = nullptr;
    TStringList *AssociatedBibleVersionErrors = nullptr;
    QStringList AutoSelectModules;

    // ---- Child text windows: what the registry, the opening routines and the
    // windows themselves read and write.
    // The next window to build: its kind, window state (0 normal, 1
    // minimised, 2 maximised), rectangle (a height below 1: the window places
    // itself) and module; written by the maker before it creates the window.
    TChildType ChildFormID = ctVSN;
    int32_t ChildWindowState = 0;
    int32_t ChildLeft = 0;
    int32_t ChildTop = 0;
    int32_t ChildWidth = 0;
    int32_t ChildHeight = 0;
    TNoteType ChildNoteType = VSN;
    TNotePtr ChildNotePtr = -1;
    QObject *Child = nullptr;            // the window a command opened last
    QObject *DictionaryForm = nullptr;   // the dictionary view while it exists
    // The modal dialog now being set up or shown and the size it keeps: set
    // by the form conventions, cleared when a modal form closes. A dialog
    // freed meanwhile clears it by itself.
    QPointer<QObject> ModalForm;
    int32_t ModalWidth = 0;
    int32_t ModalHeight = 0;
    int32_t MdiZOrder = 0;               // the highest z-order number handed out
    TWinState MdiWinState = wsCustomCascade;
    bool NewWindowFlg = false;           // the next item opens in a window of its own
    bool SyncScrollingFlg = false;       // check mark of Window > Synchronise Scrolling
    bool ProjectorModeFlg = false;       // check mark of View > Projector Mode
    bool MultiLineTabs = false;
    bool WordWrap = false;
    bool ShowWindowTabs = true;
    bool ShowWindowToolBarFlg = true;
    int32_t DefaultHeight = 0;           // child height of the default layout
    int32_t KyvStyleHeight = 0;
    int32_t KyvStyleWidth = 0;
    int32_t KyvStyleNoteWidth = 0;
    int32_t ResourcesFormWidth = 0;
    int32_t ClientOriginYNonMidFormAdjust = 0;
    int32_t DesktopUpdateCount = 0;      // windows are being rebuilt from a desktop
    QString search_text;
    QString PatternString;
    QStringList WindowTabModules;

    bool GetSyncScrolling() const { return SyncScrollingFlg; }
    void SetSyncScrolling(bool Value) { SyncScrollingFlg = Value; }
    // Turns the switch off and gives what it was.
    bool SyncScrollingDisable();
    bool IsDesktopUpdate() const { return DesktopUpdateCount > 0; }
    void DesktopBeginUpdate() { ++DesktopUpdateCount; }
    void DesktopEndUpdate();

    // The window's seven timers, made with the window and not started; the
    // window's own set-up starts BringToFrontTimer and DeskTopTimer and
    // connects the handlers it owns.
    QTimer *CloseTimer = nullptr;              // 1000 ms
    QTimer *FloatTimer = nullptr;              // 1000 ms
    QTimer *FloatTimerDelay = nullptr;         // 1000 ms
    QTimer *BringToFrontTimer = nullptr;       // 1000 ms
    QTimer *BringToFrontChildTimer = nullptr;  // 100 ms
    QTimer *DeskTopTimer = nullptr;            // 120000 ms
    QTimer *SaveDesktopTimer = nullptr;        // 300000 ms

    // ---- Read and written by the screen and window helpers (common).
    bool WindowMaximized = false;
    // The remembered default folders, indexed by TDefaultDirectories, each
    // with a trailing separator (empty until one is remembered).
    QString DefaultDirectory[TDefaultDirectoriesCount];
    // The caption last set by SetMainFormCaption.
    QString Caption;
    // The window's frame on the screen; an empty rectangle while unknown.
    virtual QRect FrameGeometry() const { return QRect(); }
    // Moves the window's frame to Left, Top (back onto a screen).
    virtual void MoveTo(int Left, int Top)
    {
        Q_UNUSED(Left);
        Q_UNUSED(Top);
    }
    // Shows Text as the window's caption.
    virtual void SetCaption(const QString &Text) { Caption = Text; }
    // ---- end of the screen and window helpers' block.

    // The window object itself (the receiver of posted messages).
    virtual QObject *WindowObject() = 0;
    // Disable every timer component the window owns, in component order.
    virtual void KillTimers() = 0;
    // Frees the dictionary form (when there is one) and clears the field.
    virtual void FreeDictionaryForm() = 0;
    // Closes the window (its close handler runs PShutdown).
    virtual void CloseWindow() = 0;
    virtual bool IsMinimized() const = 0;
    // Minimise, and give back the state remembered by the last minimise.
    virtual void MinimizeForErrorBox() = 0;
    virtual void RestoreAfterErrorBox() = 0;
    // A second copy of the program asked this one to come to the front:
    // restore when minimised, raise and activate.
    virtual void BringToFrontForSecondCopy() = 0;
    // The automatic module installation check a second copy asked for.
    virtual void SignalMultiInstance() = 0;
};

// The program-wide reference to the main window.
extern TMainForm *MdiForm;
