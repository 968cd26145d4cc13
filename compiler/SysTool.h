#pragma once
// The tool runner: one run of an editor or developer tool, with its folders,
// parameters, log, status line, cancel flag and error bookkeeping. The window
// (compiler/ui/SysToolForm) only shows these fields and forwards its buttons;
// builders read and write the public fields of the current runner directly.
#include "compiler/ToolTypes.h"

#include <QString>
#include <QStringList>

class TSystemTools;

// What the runner asks of the window that shows it. Every method has a
// harmless default so that a runner works without a window (tests, batch).
class TSystemToolsView {
public:
    virtual ~TSystemToolsView() = default;
    virtual void LogViewChanged() {}
    virtual void StatusChanged() {}
    virtual void BoxesChanged() {}
    virtual void LayoutChanged() {}   // auto-run layout, captions, enabled states
    virtual void PostEnterKey() {}    // auto-run: press OK once messages are processed
    virtual void CloseWindow() {}
};

// The main window's remembered tool paths (read at initialisation, written after
// each run) and whether its tool menu is enabled (then the input histories are used).
struct TToolPathMemory {
    QString SourcePath, DestinationPath, WorkingPath, ControlPath, ControlParm;
    bool ToolsMenuEnabled = false;
};
TToolPathMemory &RememberedToolPaths();

class TSystemTools {
public:
    TSystemTools();
    ~TSystemTools();   // the window's destroy routine
    TSystemTools(const TSystemTools &) = delete;
    TSystemTools &operator=(const TSystemTools &) = delete;

    void SetView(TSystemToolsView *view) { m_view = view; }

    // ---- actions ----
    void FormInit(TProgram action, TNotePtr associatedBibleVersion, bool autoRun);
    void CmdOKClick();
    void CmdCancelClick();
    void CmdExitClick();
    void CmdHelpClick() {}
    bool CheckDestinationDirectory(const QString &path) const;
    static bool TestSpace(const QString &path, qint64 megabytes);
    void SetDefaultVersion();
    bool IsModuleToBeCompiled(const QString &abbreviation) const;

    // ---- log and status line ----
    void SysLog(const QString &text, TToolsMessageType kind);
    void SysStatus(const QString &text);
    void SysLogWrite(const QString &text, TToolsMessageType kind);
    void SysLogOpen();
    void SysLogClose();
    void SaveAutoEdit() const;

    // ---- batch and auto-run ----
    void ProcessBatch(const QString &fileName);
    void AutoRunInit();

    // ---- the window's boxes and shown state ----
    QString SourcePathText, DestinationPathText, ControlParmsText, ControlPathText, WorkingPathText;
    QString Caption;
    QStringList SystemLog;   // the log view, at most 101 lines
    QString RunStatus;       // the status line
    bool OkEnabled = true, ExitEnabled = true, InputsVisible = true;
    bool SourcePathEnabled = true;
    bool Closed = false;

    // ---- fields used by builders ----
    bool AutoRunFlg = false;
    TProgram ActionCode = TProgram::pgDoNothing;
    bool FirstBatch = true;
    bool LoadStacks = false;
    bool ShowVersionId = false;
    TProgram functionId = TProgram::pgDoNothing;
    TNotePtr Sys_VersionSave = -1;
    TNotePtr AssociatedBibleVersion = -1;
    QStringList AutoEdit;
    bool AutoMode = false;
    bool BatchMode = false;
    bool CancelFlg = false;
    bool ForceCloseFlg = false;
    int BlankLines = 0;
    bool CheckFlg = false;
    bool DeleteTemporaryDirectoryFlg = false;
    int FormattingErrors = 0;
    bool CriticalError = false;
    // The run was to make a module and made none: it ends reporting that
    // instead of "Process Completed".
    bool RunFailed = false;
    // The tool writes its result aside and puts it in place only at its end,
    // so a Cancel or failure leaves what it works on as it was.
    bool Staged = false;
    int ErrorFileLineNo = 0, ErrorNoteLineNo = 0;
    QString ErrorFileName;
    int ErrorNoteNmbr = 0;
    int HotRecordCount = 0;
    bool Firstime = false;
    bool NoNumbersFlg = false;
    bool NoCheckFlg = false;
    TNoteEditFlgs NoteEditFlgs;
    int StrongsCount = 0;
    int WordRecordCount = 0;
    int TokenRecordCount = 0;
    bool ProcessGreekHebrewFlg = false;
    QString Control, Source, Destination, Working;
    QString ModuleName;
    QString Parms;
    QStringList *WorkStrings = nullptr;
    // Which of the build's control work files existed before this run.
    QStringList ControlFilesBeforeRun;
    // Files a note builder wrote into Destination in this run for the module
    // (a commentary's preamble "Copyrite.Dat"): clearing the target keeps them.
    QStringList TargetFilesWrittenThisRun;

    // The folder this runner made for its work files; only it is ever emptied.
    QString OwnWorkingFolder() const { return m_ownWorkingFolder; }

private:
    void ShowRoutine();
    void RunOneAction();
    void RunBatchBranch();
    void FinishRun();
    void EndWithFailure(const QString &line);
    void DeleteOwnWorkingFolder();
    void Notify(void (TSystemToolsView::*what)());

    TSystemToolsView *m_view = nullptr;
    QStringList m_toolsLog, m_toolsErr;
    QString m_toolsLogPath, m_toolsErrPath;
    bool m_logOpen = false;
    QString m_ownWorkingFolder;
    bool m_running = false;
    bool m_inBatch = false;
    QString m_lastError;   // the last error line of the running tool
};

// The current runner: the one last shown; cleared when it is destroyed.
extern TSystemTools *SystemTools;
bool IsSysTools();

namespace SysTool {
// Error reports of the core services reach the running tool's log.
void InstallServiceHooks();
// The runner's logging, safe to call when no runner exists (lines are dropped).
void SysLog(const QString &text, TToolsMessageType kind);
void SysStatus(const QString &text);
// A plain file name: what a module name must be before it names files.
bool IsPlainFileName(const QString &name);
// Folder text with a trailing "/" (empty stays empty); "\" becomes "/".
QString DirectoryName(const QString &dir);
// DirectoryName, with a folder named without a path placed in the user data
// folder (never in whatever folder the program was started from); a full
// path stays as typed. Empty for a relative folder that leaves the user data
// folder ("../x").
QString OutputFolder(const QString &dir);
// Logs that Dir is a relative folder leaving the user data folder; true then.
bool OutputFolderIsRefused(const QString &dir);
QString UnMakePath(const QString &dir);
// The time stamp of log lines.
QString LogTime();
// The last line of a run that was to make a module and made none.
inline constexpr char kModuleNotCompiled[] = "Critical Error. Module NOT COMPILED";
// The last line of a run that a tool reported failed: the reason follows.
inline constexpr char kProcessFailed[] = "Process Failed: ";
// The last line of a cancelled run of a tool that writes only at its end,
// and of one that changes files as it goes.
inline constexpr char kCancelledNothingChanged[] = "Operation Cancelled: nothing changed";
inline constexpr char kCancelledPartly[] = "Operation Cancelled: files done before the Cancel are changed";
} // namespace SysTool
