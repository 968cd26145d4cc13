#include "install/InstallServices.h"

#include "core/BackupServices.h"
#include "core/Fonts.h"
#include "core/IOLibDrives.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLNotes.h"
#include "install/AddCD.h"
#include "install/AutoLoad.h"
#include "install/Backup.h"
#include "install/BackupCheckpoint.h"
#include "install/BackupRestoreKYVOnComputer.h"
#include "install/DeleteHD.h"
#include "install/DirBkup.h"
#include "install/ExecCommand.h"
#include "install/GenerationControl.h"
#include "install/KYVLite.h"
#include "install/PDASync.h"
#include "install/Pictures.h"
#include "install/Restore.h"
#include "install/SetUp.h"
#include "install/Setup2.h"
#include "install/Setup3.h"
#include "install/StagedSwap.h"
#include "install/UserBackup.h"
#include "install/Wine.h"

namespace Services {

namespace {

// A restored or auto-loaded compiled module takes its catalogue entry under
// the archive's name (an archive "Kjv2" of a module whose version record
// says "KJV" stays "Kjv2", beside the KJV in place) and its folder; then its
// version data fills the entry and, when asked, the system dictionary and
// library are built again. The program and kyvbench register through this
// one routine.
bool RegisterRestoredModule(const QString &name, const QString &folder, bool build)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const bool added = catalogue->AddModuleWithNoteType(name, VSN);
    if (added) {
        catalogue->SetModulePath(path);
        // A module the user restored is offered in the pickers at once.
        catalogue->SetModuleSelected(true);
    }
    catalogue->EndAccess();
    return added && Common::UpDateConfiguration(name, build);
}

} // namespace

TRestoreQueries::TRestoreQueries() : UpDateConfiguration("Configur.UpDateConfiguration", &RegisterRestoredModule) {}

TRestoreQueries RestoreQueries;

} // namespace Services

namespace Installer {

void RecoverAtStart()
{
    BackupRestoreKYVOnComputer::RecoverInterruptedRestore();
    for (const QString &folder : {KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::HDPath})
        if (!folder.isEmpty())
            StagedSwap::RemoveDeadStagingFolders(folder);
    PDASync::RecoverInterruptedTransfer();
    Backup::RecoverInterruptedBackups();
}

void InstallServices()
{
    // The hook's own routine already; set so that the registry shows it as
    // the program's.
    Services::RestoreQueries.UpDateConfiguration.Set(&Services::RegisterRestoredModule);
    AutoLoad::InstallServiceHooks();
    Services::InstallQueries.IsDefFile.Set(&Backup::IsDefFile);
    Services::BackupServices.ModuleUpdatedByEditor.Set(&UserBackup::ModuleUpdatedByEditor);
    Services::BackupServices.UserBackupReminderLoaded.Set(&UserBackup::WriteModuleUpdateData);
    Services::BackupServices.UserBackupReminderValue.Set(&UserBackup::ReadModuleUpdateData);
    Services::BackupServices.SetDefaultBackupModule.Set(&Backup::SetDefaultBackupModule);
    Services::BackupServices.SetDefaultRestoreModule.Set(&Restore::SetDefaultRestoreModule);
    PDASync::InstallServiceHooks();
    DirExec::InstallHooks();
    Pictures::InstallHooks();
    Services::Install.SetupInProgress.Set(&SetUp::InProgress);
    Services::Install.IsWine.Set(&Wine::IsWine);
    Services::Install.KYVLiteInstall.Set(&KYVLite::KYVLiteInstall);
    Services::Install.WineInstallGreekHebrewFont.Set(&Wine::WineInstallGreekHebrewFont);
    Services::InstallQueries.GetWineCaption.Set(&Wine::GetWineCaption);
    Services::InstallQueries.IsFileReadWriteAccessRights.Set(&SetUp::IsFileReadWriteAccessRights);
    Services::RestoreQueries.ReconfigureSharedPath.Set(&Setup2::ReconfigureSharedPath);
    Services::InstallQueries.DeleteModuleAndShutDown.Set(&DeleteHD::DeleteModuleAndShutDown);
}

} // namespace Installer
