#pragma once
// The set-up driver (unit SetUp): the full program installs itself. Started
// with a folder that holds an install set ("Install.Msg", "Common.801", the
// language packs "Lang<code>.801" and the programs), it checks the set, runs
// the set-up dialogs on its host form (language, install folders, file copy),
// writes the launchers and "Setup.Del", and then starts the installed copy,
// which completes the installation at its first start.
//
// Here an installation belongs to one user: the program folder lies under
// the user's own folders, launchers are desktop entries and the registry is
// the user's settings file. Files are only ever deleted from the program
// folder when its install record "Installed.Lst" names them, since the user
// may have chosen a folder that holds files of their own.
//
// Folders end with "/".
#include "install/InstallHooks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace SetUp {

// The colour of the host form's panel.
enum class TProgressColour { Blue, Yellow, Lime, Red };

// The set-up state of one run.
struct TSetUpState {
    bool Success = false;
    // Manuals the copy installed, relative to the program folder ("ManEng.PDF").
    QString UserManual;
    QString AdvancedManual;
    // The set-up program the copy installed (uninstaller), relative to the
    // program folder; empty when none was copied.
    QString SetupProgram;
    TProgressColour Colour = TProgressColour::Blue;
    QString Caption;
    // The host form shows each change of colour and caption.
    std::function<void()> Changed;
    // SetUpRtn has run (the host form's activation runs it once).
    bool Activated = false;
};
TSetUpState &State();
void ResetState();

// The steps the driver leaves to forms and to the system (SetUp::Hooks())
// are in install/InstallHooks.h.

// The install record of a program folder: one file name per line, relative
// to the folder, written by the file copy.
inline const QString InstalledListName = QStringLiteral("Installed.Lst");
// The installed program's file name (the program started to complete the
// installation).
inline const QString ProgramFileName = QStringLiteral("kyv");
// The modules the program loads from its own folder on first use (the media
// player, the request server's sockets, the portable devices); they go
// wherever the program goes.
inline const QStringList ProgramModuleFileNames = {QStringLiteral("libkyvmedia.so"), QStringLiteral("libkyvrequests.so"),
                                                   QStringLiteral("libkyvdevices.so")};
// The uninstaller: a copy of the program that, started under this name,
// removes the installation.
inline const QString UninstallerFileName = QStringLiteral("KyvDel.Exe");
// Kilobytes the program folder needs before the copy starts.
constexpr qint64 NeededProgramKB = 32768;
// Sets the panel colour (and tells the host form).
void SetColour(TProgressColour Colour);
// Install text N (0..40) of the chosen language.
QString InstallText(int N);
// Install text 14 trimmed.
QString Title();

bool DoSetup();
// True while the program runs as its own installer.
bool InProgress();
void SetUpRtn();
// A set-up folder holds the install texts and none of the archives set-up
// installs and then removes from it: an earlier run used it.
bool IsUsedInstallSet(const QString &Folder);
// Why a used install set cannot install again, in one message.
QString UsedInstallSetMessage(const QString &Folder);
bool CheckInstallFiles();
bool CheckFreeSpace(const QString &Path, qint64 NeededKB);
// The free-space message for a shortfall, "*" and its next character
// replaced by a blank and the drive letter.
QString FreeSpaceMessage(const QString &Path, qint64 ShortfallKB);
void CreateGroup();
// The folders outside the program folder that set-up made for its launchers
// (the program group's parent, the desktop folder), outermost first, as
// recorded for the uninstaller: it removes each that is left empty, never
// one that was there before.
QStringList MadeFolders();
bool IsFileReadWriteAccessRights(const QString &FileName);
// The developer work folder ([Registry] "DeveloperWorkFolder" of User.Ini)
// is set and exists.
bool DebugMode();
void SetExceptionHook(const QString &Text);

// Deletes in Folder the files its install record names that match one of
// Masks (wildcards, no case); a plain name only, never a path. Without a
// record nothing is deleted. The number deleted.
int DeleteInstalledFiles(const QString &Folder, const QStringList &Masks);
// The names the install record of Folder holds (plain names only).
QStringList InstalledFiles(const QString &Folder);
// The lines of "Setup.Del": exact paths of files set-up found or made.
QStringList SetupDelLines();
// Writes "Setup.Del" into the user data folder.
bool WriteSetupDel();
// The path lies in the program folder of a disc ("/Kyv/Win32/", no case).
bool IsDVDPath(const QString &Path);

} // namespace SetUp
