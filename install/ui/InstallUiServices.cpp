/*
 * Connects the installer's forms and routines to the hooks through which the Tools and Help menus,
 * the start-up, the main frame, module discovery and set-up reach them. InstallUiServices stores
 * callbacks and opens no form itself; a form appears when the menu item or program step behind its
 * hook runs. It therefore has to run before the first of these hooks is needed. Routines whose
 * signature fits are stored by address, while lambdas drop the menu's QObject argument or read
 * global state at the moment of the call.
 */
#include "install/ui/InstallUiServices.h"

#include "bookkeeping/BkSelect.h"
#include "core/KyvTypes.h"
#include "install/InstallServices.h"
#include "install/SetUp.h"
#include "install/Setup2.h"
#include "install/UserBackup.h"
#include "install/ui/BackupForm.h"
#include "install/ui/DeleteHDFiles.h"
#include "search/ui/SetRanges.h"
#include "install/ui/BackupRestoreTargetDirectory.h"
#include "install/ui/DirectoryBackup.h"
#include "install/ui/GenerationControlFile.h"
#include "install/ExecCommand.h"
#include "shell/ui/Quorvel.h"
#include "shell/ui/ToolsCommands.h"
#include "core/MainForm.h"
#include <QLabel>
#include "shell/FrameHooks.h"
#include "shell/ShellCommands.h"
#include "textwin/Audio.h"

#include <QFileInfo>
#include "install/ui/Install.h"
#include "install/ui/RestoreForm.h"
#include "install/ui/SetUpFileCopy.h"
#include "install/ui/SetupDirectory.h"
#include "install/ui/Tstprint.h"
#include "install/AddCD.h"
#include "install/ui/AddCDForm.h"
#include "install/ui/CDOption.h"
#include "install/ui/CopyCD.h"
#include "install/ui/ModuleStatus.h"
#include "install/ui/VerifyCD.h"
#include "install/ui/ReadMe.h"
#include "install/PDAModules.h"
#include "install/PDASync.h"
#include "install/ui/PDAHotsync.h"
#include "install/ui/TestVGA.h"
#include "install/ui/AudioTestForm.h"
#include "install/ui/Tstmouse.h"
#include "install/ui/Tstprint.h"
#include "shell/ModuleDiscovery.h"
#include "shell/Startup.h"

namespace Installer {

void InstallUiServices()
{
    Tstprint::InstallHooks();
    // The handlers take a QObject argument that the forms have no use for, so each lambda leaves
    // it unnamed and calls a routine without it.
    ShellCommands::Handler(miToolsRestore).Set([](QObject *) { RestoreForm::ToolsRestoreBackups(); });
    ShellCommands::Handler(miToolsBackup).Set([](QObject *) { BackupForm::ToolsBackup(); });
    ShellCommands::Handler(miToolsBackupKyv).Set([](QObject *) { BackupRestoreKYVForm::BackupKyvOnComputer(); });
    ShellCommands::Handler(miToolsRestoreKyv).Set([](QObject *) { BackupRestoreKYVForm::RestoreKYVOnComputer(); });
    // The user backup opens the same form as the Tools > Backup item above, so a change to
    // ToolsBackup affects both ways in.
    UserBackup::Hooks().OpenBackupForm.Set(&BackupForm::ToolsBackup);
    BackupForm::Hooks().SetRanges.Set([](QString &range, TNotePtr version) {
        // Starts as false, so a dialog that ends without reporting a choice makes the hook answer
        // that no range was chosen. The result is read after exec() has returned, when the modal
        // dialog is finished.
        bool chosen = false;
        // Without a main window the dialog simply gets no parent; the cast also gives null when
        // the window object is not a widget.
        TSetRanges dialog(MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr);
        dialog.FormInit(range, version, chosen);
        dialog.exec();
        return chosen;
    });
    ShellCommands::Handler(miToolsDeleteFilesFromDisk).Set([](QObject *) { TDeleteHDFiles::ToolsDeleteFilesFromDisk(); });
    ShellCommands::Handler(miToolsDirectoryBackup).Set([](QObject *) {
        DirectoryBackupForm::FormDirectoryBackupInitial();
    });
    ShellCommands::Handler(miToolsGenerationControlFile).Set([](QObject *) {
        GenerationControlForm::ToolsGenerationControlFile();
    });
    FrameHooks::Hooks().DirectoryBackupEditorClosed.Set(&DirectoryBackupForm::FormDirectoryBackupMessageEditorClose);
    FrameHooks::Hooks().DirectoryBackupStep.Set(&DirectoryBackupForm::FormDirectoryBackupMessageExec);
    FrameHooks::Hooks().DirectoryBackupResume.Set(&DirectoryBackupForm::FormDirectoryBackupResumeAfterStartup);
    ToolsCommands::Hooks().ResetDirectoryBackup.Set(&DirBkup::ResetDirectoryBackup);
    // The worker's messages go to the main window; its status text shows the progress.
    DirExec::SetMessageTarget([]() -> QObject * { return MdiForm ? MdiForm->WindowObject() : nullptr; });
    DirectoryBackupForm::TStatusCaption caption;
    // Both accessors find the label again on each call. When there is no frame of this type, or it
    // has no WebSite label, reading gives an empty text and writing does nothing.
    caption.Get = [] {
        auto *frame = dynamic_cast<TMdiForm *>(MdiForm);
        return frame && frame->WebSite ? frame->WebSite->text() : QString();
    };
    caption.Set = [](const QString &text) {
        auto *frame = dynamic_cast<TMdiForm *>(MdiForm);
        if (frame && frame->WebSite)
            frame->WebSite->setText(text);
    };
    DirectoryBackupForm::SetStatusCaptionAccess(caption);
    // The backup's form keeps itself in front with its own timer; the main
    // window's activation asks nothing more of it.
    FrameHooks::Hooks().DirectoryBackupActive.Set([](bool) {});
    // These four hooks let the set-up logic reach its forms without including them: the host
    // window first runs the set-up, which then asks for the other forms through the remaining
    // hooks.
    SetUp::Hooks().RunHostForm.Set(&InstallUi::RunHostForm);
    SetUp::Hooks().ChooseLanguage.Set(&InstallUi::ChooseLanguage);
    SetUp::Hooks().ShowSetupDirectory.Set(&InstallUi::ShowSetupDirectory);
    SetUp::Hooks().ShowSetUpFileCopy.Set(&InstallUi::ShowSetUpFileCopy);
    // The disc forms: module status, language groups, copy to disk,
    // verification and supplementary discs.
    ShellCommands::Handler(miToolsModuleStatus).Set([](QObject *) { TModuleStatus::ToolsModuleStatus(); });
    ShellCommands::Handler(miToolsCopyCDFilesToDisk).Set([](QObject *) { TCopyCD::ToolsCopyCDFilestoDisk(); });
    ShellCommands::Handler(miToolsAddSupplementaryMaterial).Set([](QObject *) { TAddCD::AddSupplementaryMaterial(); });
    ShellCommands::Handler(miToolsDiagnosticsTestCDRom).Set([](QObject *) { TVerifyCD::ToolsDiagnosticsTestCDRom(); });
    ModuleDiscovery::Hooks().ShowDiscOptions.Set(&TCDOption::ShowModal);
    Startup::Hooks().InitialAddCD.Set(&AddCD::InitialAddCD);
    // The start-up and the Tools item share this routine, so it has to work both with and without
    // a click from the menu.
    Startup::Hooks().AddSupplementaryMaterial.Set(&TAddCD::AddSupplementaryMaterial);
    Startup::Hooks().CopyCDToHardDisk.Set(&TCopyCD::AutoCopy);
    // The hardware tests and the read-me forms (the audio menu's test item
    // runs the Tools item's handler).
    ShellCommands::Handler(miToolsDiagnosticsTestAudio).Set([](QObject *) { VB::ShowForm(new TTstAudio); });
    ShellCommands::Handler(miToolsDiagnosticsTestVGA).Set([](QObject *) { VB::ShowForm(new TTstVideo); });
    ShellCommands::Handler(miToolsDiagnosticsTestMouse).Set([](QObject *) { VB::ShowForm(new TTestMouse); });
    ShellCommands::Handler(miToolsDiagnosticsTestPrinter).Set([](QObject *) { VB::ShowForm(new TTstPrinter); });
    ShellCommands::Handler(miHelpWhatisNew).Set([](QObject *) { ReadMe::ShowWhatsNew(); });
    ModuleDiscovery::Hooks().ShowWhatsNew.Set(&ReadMe::ShowWhatsNewAtStartup);
    Startup::Hooks().ShowVIReadMe.Set(&ReadMe::ShowVIReadMe);
    // Tools > Device Copy: the form at once (the local folder needs no
    // question about a remote link).
    ShellCommands::Handler(miToolsPDASync).Set([](QObject *) { VB::ShowForm(new TPDAHotsync); });
    ModuleDiscovery::Hooks().InstallPocketPC.Set(&PDAModules::InstallPocketPC);
    PDASync::DeviceQueries.LibraryResourceLine.Set(&PDAHotsync::LibraryResourceLine);
    // The answer comes from the list of the open device copy form; with no such form open it is an
    // empty list.
    PDASync::DeviceQueries.ConfiguredTopicModules.Set(&PDAHotsync::ConfiguredTopicModules);
    // The lambda reads UDPath when the start-up asks, not when the hook is set, so a path that is
    // assigned or changed in between is the one checked.
    Startup::Hooks().SharedPathChanged.Set([] { return Setup2::IsSharePathUpdated(KyvTypes::UDPath); });
    Startup::Hooks().ReconfigureSharedPath.Set(&Setup2::ReconfigureSharedPath);
    // Both paths are read at the time of the call here as well. Their order matters: SDPath is the
    // first argument and UDPath the second.
    Startup::Hooks().CopySharedPathDate.Set([] { Setup2::CopySharedPathDate(KyvTypes::SDPath, KyvTypes::UDPath); });
}

} // namespace Installer
