/*
 * Carries one tool run from its opening settings to its closing log line. FormInit loads the
 * remembered paths and makes the runner current; CmdOKClick then trims the boxes, checks disk
 * space and passes control to the batch branch or to RunOneAction. That prepares the shared
 * fields, dispatches the action and ends in FinishRun. Tools report back through flags on the
 * runner (CriticalError, RunFailed, Staged, CancelFlg), so these are reset before dispatch and
 * read only afterwards to choose the last line.
 */
#include "compiler/SysTool.h"

#include "compiler/BMBldMod.h"
#include "compiler/BuildServices.h"
#include "compiler/SysToolActions.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/Services.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

TSystemTools *SystemTools = nullptr;

bool IsSysTools()
{
    return SystemTools != nullptr;
}

TToolPathMemory &RememberedToolPaths()
{
    // One instance serves the whole process, so the paths of one run are still there when the next
    // runner is initialised.
    static TToolPathMemory memory;
    return memory;
}

namespace SysTool {

bool IsPlainFileName(const QString &name)
{
    // "." and ".." hold no forbidden character and would pass the loop below, yet they name
    // folders.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32)
            return false;
        // Without separators or a colon the name cannot leave the folder it is appended to: "a/b"
        // and "C:x" both fail.
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

// Example: " C:\Kyv\Out " becomes "C:/Kyv/Out/". Callers append file names directly to the result.
QString DirectoryName(const QString &dir)
{
    QString out = dir.trimmed();
    out.replace(u'\\', u'/');
    // Empty text gets no slash, because a lone "/" would name the root folder.
    if (!out.isEmpty() && !out.endsWith(u'/'))
        out += u'/';
    return out;
}

QString OutputFolder(const QString &dir)
{
    const QString folder = DirectoryName(dir);
    if (folder.isEmpty() || !QDir::isRelativePath(folder))
        return folder;
    const QString userData = BuildServices::UserDataFolder();
    // cleanPath resolves ".." and drops the trailing slash, which is then put back for the prefix
    // test. With user data in "D:/Data/", "out" gives "D:/Data/out/" and is accepted, while "../x"
    // gives "D:/x/" and yields an empty string.
    const QString placed = QDir::cleanPath(userData + folder) + u'/';
    return placed.startsWith(userData) ? placed : QString();
}

bool OutputFolderIsRefused(const QString &dir)
{
    // An empty box also gives an empty OutputFolder, so the first test keeps it from being
    // reported as refused.
    if (!DirectoryName(dir).isEmpty() && OutputFolder(dir).isEmpty()) {
        SysLog("Output folder <" + dir + "> is outside the user data folder " + BuildServices::UserDataFolder()
                   + ": name a folder in it, or a full path",
               miError);
        return true;
    }
    return false;
}

QString UnMakePath(const QString &dir)
{
    QString out = dir;
    // Stops at one character, so "/" stays as it is while "a/b//" becomes "a/b".
    while (out.size() > 1 && (out.endsWith(u'/') || out.endsWith(u'\\')))
        out.chop(1);
    return out;
}

QString LogTime()
{
    // Every status line asks; the text changes once a second, and the local
    // time's seconds tick with the clock's.
    static qint64 shownSecond = -1;
    static QString shown;
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    // The starting value of -1 matches no current second, so the first call formats the time.
    if (second != shownSecond) {
        shown = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        shownSecond = second;
    }
    return shown;
}

} // namespace SysTool

using namespace BuildServices;

// The hooks capture no runner and look up the current one at each call, so they stay valid after a
// runner is destroyed and can be installed again by the next constructor.
void SysTool::InstallServiceHooks()
{
    Services::Compile.SystemToolsActive.Set([] { return IsSysTools(); });
    Services::Compile.SysLogError.Set([](const QString &text) { SysTool::SysLog(text, miError); });
}

TSystemTools::TSystemTools() { SysTool::InstallServiceHooks(); }

TSystemTools::~TSystemTools()
{
    AutoEdit.clear();
    SysLogClose();
    DeleteOwnWorkingFolder();
    delete WorkStrings;
    WorkStrings = nullptr;
    // Another runner may have been shown since and become current; its pointer must survive this
    // destructor.
    if (SystemTools == this)
        SystemTools = nullptr;
}

// Takes the view method as a pointer, so that the test for a missing window is made in one place.
void TSystemTools::Notify(void (TSystemToolsView::*what)())
{
    if (m_view)
        (m_view->*what)();
}

// The runner empties only the work folder it made itself: the Working box is a
// free edit box and a batch token, so whatever folder it names is left alone.
void TSystemTools::DeleteOwnWorkingFolder()
{
    if (m_ownWorkingFolder.isEmpty())
        return;
    QDir dir(m_ownWorkingFolder);
    if (dir.exists()) {
        // Hidden and system entries are listed too, since rmdir below removes only an empty
        // folder.
        const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            // A link to a folder is not walked into, so the contents of the folder it points to
            // are kept.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
        if (DeleteTemporaryDirectoryFlg)
            QDir().rmdir(m_ownWorkingFolder);
    }
    // With the name cleared, a second call returns at once.
    m_ownWorkingFolder.clear();
}

void TSystemTools::FormInit(TProgram action, TNotePtr associatedBibleVersion, bool autoRun)
{
    SysLogOpen();
    // Must come before AutoRunInit, which switches the histories off again for an unattended run.
    LoadStacks = RememberedToolPaths().ToolsMenuEnabled;
    functionId = action;
    AutoEdit.clear();
    // SaveAutoEdit writes nothing for an empty list, so a file left by an earlier run would
    // otherwise pass for the result of this one.
    FileDelete(UserDataFolder() + "AutoEdit.Lst");

    const TToolPathMemory &memory = RememberedToolPaths();
    SourcePathText = memory.SourcePath;
    DestinationPathText = memory.DestinationPath;
    WorkingPathText = memory.WorkingPath;
    ControlPathText = memory.ControlPath;
    ControlParmsText = memory.ControlParm;

    AssociatedBibleVersion = associatedBibleVersion;
    CheckFlg = false;
    SourcePathEnabled = true;
    Caption = "System Tools - " + SysTool::ProgramTitle(action);

    switch (action) {
    case TProgram::pgCreateConfigurationSummary:
        SourcePathEnabled = false;
        break;
    case TProgram::pgCheckModule:
    case TProgram::pgCheckNotes:
        CheckFlg = true;
        break;
    case TProgram::pgConvertHtml2Kyv:
        // This caption shows the source path, so the remembered paths have to be copied into the
        // boxes before the switch.
        Caption = "System Tools - " + SysTool::ProgramTitle(action) + " <" + SourcePathText + ">";
        break;
    default:
        break;
    }

    AutoRunFlg = autoRun;
    if (AutoRunFlg)
        AutoRunInit();
    Notify(&TSystemToolsView::BoxesChanged);
    Notify(&TSystemToolsView::LayoutChanged);
    ShowRoutine();
}

void TSystemTools::ShowRoutine()
{
    SystemTools = this;
    ShowVersionId = true;
    ShutDownAllDatabases();
    const QString temp = UserDataFolder() + "Temp";
    // Replaces the remembered working path that FormInit has just copied in; each showing starts
    // with the Temp folder.
    WorkingPathText = temp;
    DeleteTemporaryDirectoryFlg = true;
    // Ownership is recorded only when this call creates the folder. A Temp folder that already
    // existed is left out of m_ownWorkingFolder, so the destructor does not empty it.
    if (!QFileInfo::exists(temp)) {
        if (QDir().mkpath(temp))
            m_ownWorkingFolder = temp;
    }
    FirstBatch = true;
    CancelFlg = false;
    Notify(&TSystemToolsView::BoxesChanged);
    // Comes last because the posted key leads to CmdOKClick, which relies on the fields set above.
    if (AutoRunFlg)
        Notify(&TSystemToolsView::PostEnterKey);
}

// A missing or empty folder is a problem only for tools whose table entry asks for the destination
// to be questioned; for the others the answer is true regardless.
bool TSystemTools::CheckDestinationDirectory(const QString &path) const
{
    if (!path.trimmed().isEmpty() && QFileInfo(path.trimmed()).isDir())
        return true;
    return !SysTool::ProgramInfo(functionId).questionsDestination;
}

bool TSystemTools::TestSpace(const QString &path, qint64 megabytes)
{
    // The division treats the reported free space as kilobytes. The limit itself does not pass:
    // 204800 gives 200, which fails a test for 200, while 205824 gives 201 and passes.
    return FreeHardDriveSpace(path) / 1024 > megabytes;
}

void TSystemTools::SetDefaultVersion()
{
    // Saved before any return, because CmdOKClick restores this value whether or not the version
    // was switched.
    Sys_VersionSave = CurrentBibleVersion();
    QString target = Token(Parms, 1);
    // The destination folder's own name is the fallback; its trailing slash has to go first so
    // that the last part of the path is a name.
    if (target.isEmpty())
        target = ExtractFilePrefix(SysTool::UnMakePath(DestinationPathText.trimmed()));
    const QString current = BibleAbbreviation(CurrentBibleVersion());
    if (current.isEmpty() || current.compare(target, Qt::CaseInsensitive) != 0)
        return;
    const QString other = target.compare("AV", Qt::CaseInsensitive) == 0 ? "ASV" : "AV";
    const TNotePtr replacement = FindBibleVersion(other);
    // A negative result means the other version was not found, and the current one then stays
    // selected.
    if (replacement >= 0)
        SetCurrentBibleVersion(replacement);
}

// Answers true whenever the comparison cannot be made: for other actions, without a control file
// name, or when either file is missing. Only a module at least as new as its whole note set is
// skipped.
bool TSystemTools::IsModuleToBeCompiled(const QString &abbreviation) const
{
    if (functionId != TProgram::pgCompileNotes)
        return true;
    const QString control = ModuleNoteControlFile(abbreviation);
    if (control.isEmpty())
        return true;
    const QFileInfo text(ResolveFileName(SysTool::DirectoryName(DestinationPathText) + "Text.Dat"));
    const QFileInfo ctl(control);
    if (!text.exists() || !ctl.exists())
        return true;
    // Any file of the set newer than the module is a change, a note file
    // edited outside the program too, not only the control file.
    QDateTime newest = ctl.lastModified();
    const QDir controlFolder = ctl.absoluteDir();
    const QString prefix = controlFolder.dirName().chopped(2);
    QDir setFolder = controlFolder;
    if (!prefix.isEmpty() && setFolder.cdUp()) {
        for (const QFileInfo &folder : setFolder.entryInfoList({prefix + "??"}, QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QFileInfo &file : QDir(folder.filePath()).entryInfoList(QDir::Files))
                newest = std::max(newest, file.lastModified());
    }
    // Equal times count as up to date; only a strictly older module is compiled.
    return text.lastModified() < newest;
}

void TSystemTools::CmdOKClick()
{
    if (AutoRunFlg) {
        OkEnabled = false;
        Notify(&TSystemToolsView::LayoutChanged);
    }
    SysLog("Running Program " + SysTool::ProgramTitle(functionId), miBoth);
    ControlParmsText = ControlParmsText.trimmed();
    ControlPathText = ControlPathText.trimmed();
    SourcePathText = SourcePathText.trimmed();
    DestinationPathText = DestinationPathText.trimmed();
    SetDefaultVersion();
    SysLogWrite("", miBoth);
    SysLogWrite("Source Path: " + SourcePathText, miBoth);
    SysLogWrite("Destination Path: " + DestinationPathText, miBoth);
    SysLogWrite("Control Path: " + ControlPathText, miBoth);
    SysLogWrite("Control Parms: " + ControlParmsText, miBoth);
    SysLogWrite("", miBoth);
    WorkingPathText = WorkingPathText.trimmed();
    FormattingErrors = 0;
    // The histories receive the trimmed text as it was entered, before RunOneAction fills in
    // defaults and adds slashes.
    if (LoadStacks) {
        KeyRtns::KeyPush(SourcePathText, ksCtrlInput);
        KeyRtns::KeyPush(DestinationPathText, ksCtrlOutput);
        KeyRtns::KeyPush(ControlParmsText, ksCtrlParms);
        KeyRtns::KeyPush(ControlPathText, ksCtrlPath);
    }

    if (SysTool::ProgramInfo(functionId).checksSpace) {
        QString failure;
        if (!TestSpace(WorkingPathText, 200))
            failure = "Insufficient Free Working Space, Minimum 200 MB Required.";
        else if (!TestSpace(DestinationPathText, 50))
            failure = "Insufficient Free Destination Space, Minimum 50 MB Required.";
        if (!failure.isEmpty()) {
            SysLog(failure, miError);
            EndWithFailure(SysTool::kProcessFailed + failure);
            // The early return bypasses the restore at the end of the method, so the Bible version
            // is put back here as well.
            SetCurrentBibleVersion(Sys_VersionSave);
            if (AutoRunFlg)
                CmdExitClick();
            return;
        }
    }

    Parms = ControlParmsText;
    // The word "batch" counts only outside a batch; while m_inBatch is set, the same parameters go
    // to RunOneAction.
    if (Token(Parms, 1) == QLatin1String("batch") && !m_inBatch)
        RunBatchBranch();
    else
        RunOneAction();
    SetCurrentBibleVersion(Sys_VersionSave);
    if (AutoRunFlg)
        CmdExitClick();
}

void TSystemTools::RunOneAction()
{
    // While this is set, CmdCancelClick leaves the log open for the lines still to come.
    m_running = true;
    ExitEnabled = false;
    SystemLog.clear();
    Notify(&TSystemToolsView::LogViewChanged);
    // The Html conversion keeps its databases open; CmdExitClick makes the same exception.
    if (functionId != TProgram::pgConvertHtml2Kyv)
        ShutDownAllDatabases();
    UnloadDictionaries();
    BeginBuildRecord();
    // Damaged text read before this run is none of its business.
    TakeDamagedSources();
    TargetFilesWrittenThisRun.clear();
    TokenRecordCount = 0;
    WordRecordCount = 0;
    CancelFlg = false;

    Source = SourcePathText.trimmed();
    Working = WorkingPathText.trimmed();
    // An empty destination means the source folder, and only when both are empty does the debug
    // path serve.
    if (DestinationPathText.trimmed().isEmpty())
        DestinationPathText = Source.isEmpty() ? DebugPathAndFileName(QString()) : Source;
    Destination = DestinationPathText.trimmed();
    Source = SysTool::DirectoryName(Source);
    Destination = SysTool::DirectoryName(Destination);
    Working = SysTool::DirectoryName(Working);
    Parms = ControlParmsText;
    if (ControlPathText.trimmed().isEmpty())
        ControlPathText = Source;
    Control = SysTool::DirectoryName(ControlPathText);
    Notify(&TSystemToolsView::BoxesChanged);
    Doevents();

    TToolPathMemory &memory = RememberedToolPaths();
    // The folders are remembered in their completed form, with defaults filled in and a trailing
    // slash, so the next FormInit shows what was really used.
    memory.SourcePath = Source;
    memory.DestinationPath = Destination;
    memory.WorkingPath = Working;
    memory.ControlPath = Control;
    memory.ControlParm = Parms;

    ModuleName = Token(Parms, 1);
    NoCheckFlg = Parms.contains("NoCheck", Qt::CaseInsensitive);
    NoNumbersFlg = Parms.contains("NoNumbers", Qt::CaseInsensitive);
    ActionCode = functionId;
    // These flags describe this run alone. They must be cleared before the checks below, which may
    // already set CriticalError through refuse.
    CriticalError = false;
    RunFailed = false;
    Staged = false;
    m_lastError.clear();
    // A run that does nothing because of what it was given did not complete.
    auto refuse = [this](const QString &why) {
        SysLog(why, miError);
        ActionCode = TProgram::pgDoNothing;
        CriticalError = true;
    };

    // The module name names files that are deleted, so it must not be a path.
    if (!ModuleName.isEmpty() && !SysTool::IsPlainFileName(ModuleName)) {
        refuse("Invalid Module Name: " + ModuleName);
        // FinishRun deletes Working + ModuleName; an empty name fails its plain-name test, so
        // nothing is deleted for a rejected name.
        ModuleName.clear();
    }

    // A run already refused is not questioned again. Otherwise a true answer from the message box
    // lets the run go on without the folder.
    if (ActionCode != TProgram::pgDoNothing && !CheckDestinationDirectory(Destination)) {
        if (!MessageBox("Destination Directory not Found: " + Destination, "No Directory", true))
            refuse("Destination Directory not Found: " + Destination);
    }
    if (!WorkStrings)
        WorkStrings = new QStringList;
    // After a refusal ActionCode is pgDoNothing, whose entry is not developer-only, so a second
    // refusal is not logged.
    if (SysTool::ProgramInfo(ActionCode).developerOnly && !Userlevel(1))
        refuse(SysTool::ProgramTitle(ActionCode) + ": a developer's tool, not run at this user level");

    // A check goes through the same build code as a real build, so Version.Dat is copied aside and
    // put back afterwards.
    const bool checking = ActionCode == TProgram::pgCheckModule || ActionCode == TProgram::pgCheckNotes;
    const QString versionDat = ResolveFileName(Destination + "Version.Dat");
    const QString versionSave = Destination + "Version.$$$";
    bool versionSaved = false;
    if (checking && QFileInfo(versionDat).isFile()) {
        // QFile::copy does not overwrite, so a leftover copy would make the save fail.
        QFile::remove(versionSave);
        versionSaved = QFile::copy(versionDat, versionSave);
    }
    NoteTextFlushNoteBufferAndReset();
    ClearCurrentVerseList();
    ControlFilesBeforeRun.clear();
    // Notes which control work files were there beforehand, so that they can be told from those
    // the run creates.
    for (const QString &file : BMBldMod::ControlWorkFiles())
        if (FileExists(Control + file))
            ControlFilesBeforeRun << file;

    try {
        // A refused run is dispatched too: pgDoNothing returns at once, and the restore and
        // FinishRun below still take place.
        SysTool::Dispatch(*this, ActionCode);
    } catch (const SystemError &error) {
        SysLog(error.Message(), miError);
        // The exception skips the assignment of RunFailed in Dispatch, so the two actions that
        // make a module are marked here.
        RunFailed = RunFailed || ActionCode == TProgram::pgBuildModule || ActionCode == TProgram::pgCompileNotes;
        CriticalError = true;
    }

    if (versionSaved) {
        // QFile::rename does not replace an existing file, so the changed one has to go first.
        // This point is also reached after a SystemError, since the catch ends above.
        QFile::remove(versionDat);
        QFile::rename(versionSave, versionDat);
    }
    FinishRun();
}

void TSystemTools::FinishRun()
{
    // An empty Working would leave a bare name relative to the current directory, hence the last
    // test.
    if (BMBldMod::RemovesWorkingCopy(ActionCode, Working) && SysTool::IsPlainFileName(ModuleName) && !Working.isEmpty())
        FileDelete(Working + ModuleName);
    delete WorkStrings;
    WorkStrings = nullptr;
    EndBuildRecord();
    // Every damaged line a tool read is named, and the run did not complete.
    if (!ReportDamagedSources())
        CriticalError = true;
    SysLogWrite(" ", miBoth);
    // A run says it completed only when the tool did: a Cancel that stopped
    // it, a module not made and a tool's reported failure each end it with
    // their own line, in the log files as in the window.
    const bool failed = RunFailed || CriticalError;
    // A Cancel during a staged tool that still finished without failure came too late to stop it,
    // and the run falls through to "Process Completed". With a failure, a staged tool reports that
    // nothing changed. A tool that is not staged reports partial changes after any Cancel.
    if (CancelFlg && (failed || !Staged))
        EndWithFailure(Staged ? SysTool::kCancelledNothingChanged : SysTool::kCancelledPartly);
    else if (RunFailed)
        EndWithFailure(SysTool::kModuleNotCompiled);
    else if (CriticalError)
        EndWithFailure(SysTool::kProcessFailed
                       + (m_lastError.isEmpty() ? SysTool::ProgramTitle(ActionCode) + " did not complete" : m_lastError));
    else
        SysLogWrite("Process Completed", miBoth);
    // Closed only after the closing line is written, so that the log files contain it.
    SysLogClose();
    ExitEnabled = true;
    m_running = false;
    Notify(&TSystemToolsView::LayoutChanged);
}

void TSystemTools::EndWithFailure(const QString &line)
{
    SysLog(line, miBoth);
    SysStatus(line);
}

void TSystemTools::CmdCancelClick()
{
    SysLog("Operation Cancelled", miError);
    // A running tool still writes its last lines and the run's end: the log
    // is closed when the run ends.
    if (!m_running)
        SysLogClose();
    // The first Cancel only sets the flag and leaves it to the tool to stop; a second one, with
    // the flag still set, closes the window.
    if (CancelFlg) {
        CmdExitClick();
        return;
    }
    CancelFlg = true;
}

void TSystemTools::CmdExitClick()
{
    if (ActionCode != TProgram::pgConvertHtml2Kyv)
        ShutDownAllDatabases();
    SysLogClose();
    SaveAutoEdit();
    CloseAllTemporaryLists();
    // Set before the view is told to close, so the window can already see that the runner is
    // finished.
    Closed = true;
    Notify(&TSystemToolsView::CloseWindow);
    Doevents();
}

void TSystemTools::SaveAutoEdit() const
{
    if (!AutoEdit.isEmpty())
        SaveToFile(AutoEdit, UserDataFolder() + "AutoEdit.Lst");
}

void TSystemTools::AutoRunInit()
{
    InputsVisible = false;
    // Keeps CmdOKClick from pushing the paths of an unattended run onto the input histories.
    LoadStacks = false;
    Notify(&TSystemToolsView::LayoutChanged);
}
