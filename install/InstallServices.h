#pragma once
// Services that the restore and the automatic installation call in
// subsystems built elsewhere, as named hooks (see core/Services.h). A
// stand-in is given where the answer is plain; the owner installs the real
// routine with Set() when its subsystem is built.
#include "core/Services.h"

namespace Services {

struct TRestoreQueries {
    // ---- notes editor and spelling (subsystem 7)
    // The archive holds the system or the user spelling dictionaries.
    THook<bool(const QString &ArcName)> IsSpellingArchive;
    THook<bool(const QString &ArcName)> IsUserSpellingArchive;
    // The system and the user spelling dictionary folders (trailing "/").
    THook<QString()> SystemDictionaryFolder;
    THook<QString()> UserDictionaryFolder;
    // Removes the note files a restored note set no longer holds.
    TextHook DeleteExtraneousNotesetFiles{"NoteSets.DeleteExtraneousNotesetFiles"};
    // The restored note set is one whose notes are highlighted in the text windows.
    THook<bool(const QString &ArcName)> IsNoteHightlightModule;

    // ---- desktops and the application shell (subsystem 5)
    THook<bool(const QString &ArcName)> IsDesktopArchive;
    // The desktop folder (trailing "/").
    THook<QString()> DesktopFolder;
    // Copies a module's desktop file and note map, restored into its control
    // folder, to their places.
    THook<void(const QString &Name, const QString &ControlFolder, TNoteType NoteType)> CopyModuleDeskTopAndNoteMap{
        "Restore.CopyModuleDeskTopAndNoteMap"};
    // Registers the compiled module restored into Folder under the archive's
    // Name (its version record fills the entry); Build asks for the system
    // dictionary and library to be rebuilt. A seam: the restore and
    // auto-load tests make a registration fail, which no sound archive does.
    THook<bool(const QString &Name, const QString &Folder, bool Build)> UpDateConfiguration;
    TextHook AddWindowTabModule{"Desktop.AddWindowTabModule"};
    TextHook AddAutoSelectModule{"Startup.AutoSelectModules"};
    TextHook MoveScreenReaderOverrides{"Jaws.MoveIconFolderOverrides"};
    // Closes the main window (the modules are installed at the next start).
    VoidHook CloseMainFrame{"TMdiForm.Close"};
    BoolHook EnvLoaded{"env.EnvLoaded"};
    VoidHook ResourcesRefresh{"Resource.ResourcesRefresh"};

    // ---- installation (subsystem 11, other Parts)
    // Saves the shared data folder's name. A seam: the restore tests keep
    // the shared folder to the modules they restore.
    VoidHook ReconfigureSharedPath{"Install.ReconfigureSharedPath"};
    // Copies the module's fonts into the user fonts folder.
    TextHook FontLoad;
    // Free bytes of the drive holding a folder; -1 when unknown.
    THook<qint64(const QString &Folder)> FreeSpace;
    // The folder lies on a disc (a read-only volume).
    THook<bool(const QString &Path)> IsOnDisc;
    // The archive's title is the audio material's (the supplementary disc's audio title).
    THook<bool(const QString &Title)> IsAudioFilesSelected;
    // The audio Bible folder (trailing "/"); empty without one.
    THook<QString()> AudioFolder{"TBackup.GetAudioPath"};
    // Client folders and their list lines ("$" + folder name + " - " +
    // client) of the bookkeeping folder and the user data folder.
    THook<void(QStringList &Paths, QStringList &Clients)> GetAccountClients{"BkSelect.GetAccountClients"};

    TRestoreQueries();
};
extern TRestoreQueries RestoreQueries;

} // namespace Services

namespace Installer {

// Installs the installer's own routines in the hooks the rest of the
// program calls (set-up, compatibility layer, companion reader, automatic
// installation, device copy). The widget forms are installed by
// Installer::InstallUiServices (install/ui/InstallUiServices.h).
void InstallServices();
// The installer's part of the start (run by the hook
// "Install.InitialDirectoryBackup"): what killed runs left is finished or
// undone and swept: a Restore Valdrune's staging, the staging folders of
// module restores, copies and set-up, a device copy's local folder and the
// module it was staging in the reader's folder, and a module backup's
// volumes in the folders backups went to.
void RecoverAtStart();

// A restored module's own fonts: copied into the user's font collection and
// made available to this run at once (the hook "Install.FontLoad").
void FontLoad(const QString &Dir);
// The restored note set is the user's highlighted set "Notes" (the hook
// "NoteSets.IsNoteHightlightModule").
bool IsNoteHightlightModule(const QString &ArcName);

} // namespace Installer
