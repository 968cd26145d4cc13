#pragma once
// Module discovery: when the catalogue must be rebuilt (first start, a
// program reset, a damaged catalogue) the data folders, the user's extra
// module folders and the "kyvrefwk" folders of mounted volumes are walked and
// every module found there is entered into the catalogue: compiled modules
// (a folder with a version record), text note sets (a ".Map" file beside
// numbered note folders, or a folder with a topic, Greek or Hebrew control
// file) and the fixed pseudo-modules. Every decision is written to
// Startup.Log, the first place to look at a broken installation.
//
// Folders are removed only where the program keeps its own data: an empty
// folder inside the user data or shared data folder goes, one anywhere else
// (an extra folder the user named, a mounted volume) is logged and left.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "shell/ShellHooks.h"

#include <QString>
#include <QStringList>

namespace ModuleDiscovery {

// The volumes mounted directly in the user's removable-media folders or in
// /mnt (not every file system of the machine), each ending in "/", sorted.
QStringList RemovableVolumeRoots();

// The whole discovery (always true).
bool GetModuleInfo();
// Appends the extra module folders of User.Ini and the "kyvrefwk" folders of
// the mounted volumes that exist.
void GetReferenceWorks(QStringList &List);
// Processes the first folder of List; Forced enters modules even when the
// catalogue already has them.
void GetDirectoryContents(QStringList &List, bool Forced);

// Removes from the entry list the folder entry that is note folder 0, Step,
// 2 x Step ... Max of module Name; true when one was removed. "???" in Name
// matches any three characters there (Name then takes the matched ones).
bool CheckDirectories(QStringList &List, QString &Name, int Step, int Max);
// True when List holds Kind + Name (compared without regard to case).
bool CheckDBFiles(const QStringList &List, const QString &Name, QChar Kind);
// An old-style notes module: exactly one "?03000" file in Path + "00", and
// it begins with "v" in either case.
bool CheckModuleIsNote(const QString &Path);
// True when the last two characters of Name are digits forming a note
// folder number (0, 1, 2, 3, 6 ... 30, 32).
bool IsNoteFolderName(const QString &Name);

// Whether the installed copy of module ModuleAbr (of language Language, as
// its version record in Folder says) is replaced by the one in Folder:
//   0 keep the catalogue's module, 1 not in the catalogue, 2 a combined
//   module, 3 a text module in the program or user folder, 4 the installed
//   module has no text, 5 updated from Folder (UpdatePath becomes the
//   installed path), 6 the update failed (the installed module is whole).
int CheckUpdate(const QString &ModuleAbr, TLanguageCode Language, const QString &Folder, QString &UpdatePath);
// Copies the disc module in FromFolder over the installed one in ToFolder:
// into a new folder beside it, which takes the old one's place only when every
// file arrived. False (logged) when there is no disc, the folder names differ
// or a copy failed; the installed module is then as it was.
bool UpdateModule(const QString &ModuleAbr, const QString &FromFolder, const QString &ToFolder);

// " " + Index when Index is above 0, else empty (the other numbers are ignored).
QString ProgressTag(int Index, int = 0, int = 0, int = 0);

// The Latin parser's entry, only when User.Ini names its command
// ([Registry] "LatinParserCommand"); the program is never taken from a
// module's folder.
void InstallLatinParser();
void InstallPocketPC();

} // namespace ModuleDiscovery
