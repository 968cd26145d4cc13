#pragma once
// The companion reader's installation (unit KYVLite): the reader's program,
// the message file and the manual of the interface language are copied from
// the program folder, where the installation put them beside the full
// program (or from the reader's own build folder), into the reader's own folder, from which it runs and where it
// keeps "KYVLite.Ini" and "KYVLite.Log". The full program never writes those
// two; it only deletes them on request.
//
// Folders end with "/".
#include <QString>

namespace KYVLite {

// The reader's program file as the installation ships it.
inline const QString ReaderProgramName = QStringLiteral("kyvlite");

// Copies the three files (shortcuts are never made here, whatever the flag),
// deletes an old desktop launcher of the reader. True when all three copies
// succeeded; a missing source fails its copy and the others are still made.
bool KYVLiteInstall(bool Shortcuts);
// Deletes "KYVLite.Ini" and "KYVLite.Log" in the reader folder.
void KYVLiteCleanup();
// The archive and module name of the reader's own files.
bool IsKYVLiteModule(const QString &Name);
// Where the reader's files come from: the program folder when the reader is
// there (as set-up puts it), else the reader's build folder "../kyvlite/"
// beside it when that holds the reader.
void KYVLiteStartupInstallPath(QString &Folder);
// The reader's folder: the local device target's documents folder.
void KYVLiteInstallPath(QString &Folder);
// "KYVMsgs." + the interface language when the source folder has it (any
// letter case), else "KyvMsgs.Eng".
void KYVLiteMsgsFileName(QString &Name);
// "Help" + the interface language + ".Pdf" when present, else "HelpEng.Pdf".
void KYVLiteHelpFileName(QString &Name);

} // namespace KYVLite
