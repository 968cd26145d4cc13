#pragma once
// Backup generations (unit GenerationControl): a folder holding
// "GenerationControl.Txt" is a generation root, and each directory backup
// into it writes a dated generation folder under it.
//
// Control file, line 1: the maximum number of generations, then each folder
// to back up (a path with a blank in double quotes). Each further line: a
// generation's folder name and its size in bytes, oldest first.
//
// Generation folders are named "yyyy-mm-dd_hh.mm" when finished and
// "yyyy-mm-dd_hh.mm.Bak" while partial. Only folders with such names are
// adopted or ever deleted; other folders of the root (a "2023 Taxes") are
// left alone.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TStringList;

namespace GenerationControl {

// The clock the names come from (tests give a fixed one); empty restores it.
void SetClock(std::function<QDateTime()> clock);
QDateTime Now();

// True for "yyyy-mm-dd_hh.mm" and "yyyy-mm-dd_hh.mm.Bak".
bool IsGenerationName(const QString &name);
bool IsPartialName(const QString &name);

int GenerationCount(const TStringList &list);
// Token 1 of the header; 0 when it is no number within 1..9999.
int GetNumberOfGenerations(const TStringList &list);
QString GetGenerationBackupName(const QString &line);
QString GetGenerationBackupNameSize(const QString &line);
QString SetGenerationBackupName(const QString &line, const QString &name);
QString GenerationCurrentDateAndTime();
QString GenerationDirectoryNameTemp();
QString GenerationGetPartialBackupPath(const QString &root);
bool GenerationSave(const TStringList &list, const QString &root);
// "1,234,567" (an empty size shows as nothing).
QString GroupedSize(const QString &size);
// The header line of a control file.
QString HeaderLine(int maximum, const QStringList &folders);

using TStatus = std::function<void(const QString &Text)>;

bool GenerationEnable(TStringList &list, const QString &root);
// One entry per generation, newest first: name and grouped size.
QStringList GenerationLoad(const TStringList &list);
// The folder of a new generation; empty (after an error message) when none
// can be had, and then nothing has been written.
QString GenerationSetPath(TStringList &list, const QString &root, const TStatus &status);
// Prunes the generations; true when room was made on the drive.
bool GenerationDel(TStringList &list, const QString &root, const TStatus &status);
// The newest generation gets its final name and Size; false when the rename
// or the save failed.
bool GenerationUpdate(TStringList &list, const QString &root, qint64 size);
// The folder of a run at Start (may tick UseLatest and choose ItemIndex).
QString GetGenerationBackupPath(TStringList &list, const QString &root, bool &useLatest, int &itemIndex);
// Writes the control file with its header alone; false when not written.
bool CreateGenerationControlFile(const QString &root, int maximum, const QStringList &folders);

} // namespace GenerationControl
