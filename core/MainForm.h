#pragma once
// The main window as the core services see it. The window itself (TMdiForm)
// is a widget of the application shell; while it exists it registers itself
// here, and core code reads and writes these fields and asks it for the few
// things only the window can do. MdiForm is null while there is no window.
#include <QString>
#include <QStringList>

class QObject;
class TStringList;

class TMainForm {
public:
    virtual ~TMainForm();

    // Fields the core services read or write.
    bool DebugFlg = false;
    bool MdiLoaded = false;
    bool EnvLoaded = false;
    bool FormShowExitCompleted = false; // the first showing has finished
    bool AppActivationFlg = false;
    bool ShowHintsFlg = false;
    QString DeskTopTitle;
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
