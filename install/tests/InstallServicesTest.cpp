// The installer's own installation puts its routines into every hook it owns.
#include "core/BackupServices.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "install/DirBkup.h"
#include "install/InstallServices.h"
#include "install/SetUp.h"
#include "install/UserBackup.h"
#include "install/ui/BackupForm.h"
#include "install/ui/InstallUiServices.h"
#include "shell/FrameHooks.h"
#include "shell/ShellCommands.h"
#include "shell/ui/ToolsCommands.h"

#include <gtest/gtest.h>

// Runs the two installing functions of the installer and checks that each hook in a table then has
// a routine. The table covers services, set-up, frame, menu commands, folder backup and module
// backup. Only the presence of a routine is tested: no hook is called, so a routine put into the
// wrong hook would pass here.
TEST(InstallServices, InstallsTheInstallersHooks)
{
    // Both calls are needed before the check, since the table mixes hooks of the services with
    // those that open forms.
    Installer::InstallServices();
    Installer::InstallUiServices();
    // The hooks have different signatures, so the table points to their common base, which is
    // enough to ask IsInstalled. The text beside each one only names it in a failure message. A
    // hook newly filled by the installer needs a line here to be covered.
    const std::pair<const Services::THookBase *, const char *> hooks[] = {
        {&Services::Install.SetupInProgress, "SetupInProgress"},
        {&Services::Install.IsWine, "IsWine"},
        {&Services::Install.KYVLiteInstall, "KYVLiteInstall"},
        {&Services::Install.WineInstallGreekHebrewFont, "WineInstallGreekHebrewFont"},
        {&Services::InstallQueries.GetWineCaption, "GetWineCaption"},
        {&Services::InstallQueries.IsFileReadWriteAccessRights, "IsFileReadWriteAccessRights"},
        {&SetUp::Hooks().RunHostForm, "RunHostForm"},
        {&SetUp::Hooks().ChooseLanguage, "ChooseLanguage"},
        {&FrameHooks::Hooks().DirectoryBackupActive, "DirectoryBackupActive"},
        {&FrameHooks::Hooks().DirectoryBackupEditorClosed, "DirectoryBackupEditorClosed"},
        {&ShellCommands::Handler(miToolsDirectoryBackup), "ToolsDirectoryBackup"},
        {&ShellCommands::Handler(miToolsGenerationControlFile), "ToolsGenerationControlFile"},
        {&FrameHooks::Hooks().DirectoryBackupStep, "DirectoryBackupStep"},
        {&FrameHooks::Hooks().DirectoryBackupResume, "DirectoryBackupResume"},
        {&ToolsCommands::Hooks().ResetDirectoryBackup, "ResetDirectoryBackup"},
        {&DirBkup::Hooks().DoCopyCreate, "DoCopyCreate"},
        {&DirBkup::Hooks().CmdExecForeground, "CmdExecForeground"},
        // The module backup, its reminders and the whole-installation backup file.
        {&Services::InstallQueries.IsDefFile, "IsDefFile"},
        {&Services::BackupServices.ModuleUpdatedByEditor, "ModuleUpdatedByEditor"},
        {&Services::BackupServices.UserBackupReminderLoaded, "UserBackupReminderLoaded"},
        {&Services::BackupServices.UserBackupReminderValue, "UserBackupReminderValue"},
        {&Services::BackupServices.SetDefaultBackupModule, "SetDefaultBackupModule"},
        {&Services::BackupServices.SetDefaultRestoreModule, "SetDefaultRestoreModule"},
        {&UserBackup::Hooks().OpenBackupForm, "OpenBackupForm"},
        {&BackupForm::Hooks().SetRanges, "SetRanges"},
        {&ShellCommands::Handler(miToolsBackup), "ToolsBackup"},
        {&ShellCommands::Handler(miToolsBackupKyv), "ToolsBackupKyv"},
        {&ShellCommands::Handler(miToolsRestore), "ToolsRestore"},
        {&ShellCommands::Handler(miToolsRestoreKyv), "ToolsRestoreKyv"},
    };
    // EXPECT lets the loop go on, so one run reports all hooks left empty.
    for (const auto &[hook, name] : hooks)
        EXPECT_TRUE(hook->IsInstalled()) << name;
    // Hooks are global, so they are cleared for the tests that follow in the same program.
    Services::ResetAll();
}
