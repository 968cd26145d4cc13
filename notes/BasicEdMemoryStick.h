#pragma once
// Copies of saved notes on a removable volume (unit BasicEd): when the
// option asks for them, every note the editor saves is also written to the
// folder "MemoryStickSave" of the first mounted removable volume that has
// one, under a name made of the note file's full path (":" as "»", "/" as
// "«"). Only the 16 newest copies are kept; files of that folder that are
// not such copies are the user's and are never touched.
#include <QString>
#include <QStringList>

namespace BasicEd {

inline const QString MemoryStickFolderName = QStringLiteral("MemoryStickSave");
inline constexpr int MemoryStickCopiesKept = 16;

// The copy folder (ending in "/"), empty when the option is off or no
// mounted volume has a writable one.
QString MemoryStickSavePath();
// Deletes all but the newest MemoryStickCopiesKept copies in Path.
void MemoryStickCleanup(const QString &Path);
// The name of the copy of a note file.
QString MemoryStickCopyName(const QString &NoteFile);
// Whether a file name is one MemoryStickCopyName makes.
bool IsMemoryStickCopyName(const QString &FileName);

// The folder remembered for all editors: looked for (and cleaned up) at
// every editor opening, cleared when it disappears.
void MemoryStickOpen();
QString &MemoryStickPath();
// Writes the note's lines as a copy; false when no folder is remembered or
// the write failed.
bool MemoryStickSave(const QString &NoteFile, const QStringList &Lines);

} // namespace BasicEd
