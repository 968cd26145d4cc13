#pragma once
// Removing an installation: the program started as its uninstaller (the
// copy set-up leaves in the program folder as "KyvDel.Exe", which the
// uninstall entry and the "Uninstall" launcher start) takes away what set-up
// wrote and nothing else.
//
// What set-up wrote: the files the program folder's install record
// "Installed.Lst" names (the program, its modules, message files, icons, the
// path configuration, the shared-path copy, the batch files), the batch and
// shared-path files it put into the data folders (each only while it still
// holds what set-up wrote into it), its launchers (those that start a program
// of this program folder) and the uninstall entry. Folders are removed only
// when they are left empty. The user's notes and data folder stay unless the
// user asks, and then go to the trash whole; the shared data folder, which
// holds the modules, stays (it goes only when set-up's files were all it
// held). The user's settings file goes once the uninstall entry was all it
// held.
//
// Folders end with "/".
#include <QString>
#include <QStringList>

namespace Uninstall {

// The program was started as its uninstaller (the file's name, no case).
bool IsUninstaller(const QString &ProgramFile);

struct TFolders {
    QString Program;
    QString User;
    QString Shared;
};
// Program: the uninstaller's own folder. The data folders: from the
// arguments the uninstall entry passes (title, shared data folder, user data
// folder) when they are absolute; else as the installed program finds them
// from its folder's path configuration.
TFolders FindFolders(const QString &ProgramFile, const QStringList &Arguments);

struct TRemoval {
    // Every file and folder removed, in order.
    QStringList Removed;
    // What stays in the program folder: files set-up did not put there.
    QStringList KeptInProgram;
    // Files set-up wrote that could not be removed.
    QStringList Failed;
    // The user data folder went to the trash.
    bool UserDataTrashed = false;
    // The program folder has no install record: nothing of it was touched.
    bool NoRecord = false;
};
// Removes the installation in Folders (see above); RemoveUserData sends the
// user data folder to the trash as well.
TRemoval RemoveInstallation(const TFolders &Folders, bool RemoveUserData);
// The closing message: what was removed and what was kept, and why.
QString Summary(const TFolders &Folders, const TRemoval &Removal);

// The uninstaller's run: asks to go on, asks whether the user's data is kept
// (Yes unless answered: the default answer never loses it), removes, and says
// what it did. The exit code (0
// removed, 1 left by the user or no installation found).
int Run(const QString &ProgramFile, const QStringList &Arguments);

} // namespace Uninstall
