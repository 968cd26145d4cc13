#pragma once
// The translator's exchange with the publisher (unit
// LanguageTranslationTool): the notes changed since a date written to an
// exchange file on the memory stick, the publisher's exchange file read
// back into the module, and the checks of the item index and of the items
// that still hold error lines.
//
// Exchange file: for every note, in ascending order, a header line
// "$$$ n <yyyy/mm/dd hh:mm>" and then the note's lines as stored.
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

#include <functional>

class TLanguageTranslationToolState;

namespace LanguageTranslationTool {

// "yyyy/mm/dd" at the start, year from 1990, month to 12, day to 31.
bool IsValidExportDate(const QString &Date);
// Trimmed; a date alone gets " 00:00", a time "h:mm" its leading "0".
QString NormaliseExportDate(const QString &Date);

// Progress text for the exchange-file box ("n/last").
using TProgress = std::function<void(const QString &Text)>;
// The question before a newer stored note is replaced; true for OK.
using TAskReplace = std::function<bool(const QString &Caption, const QString &Text)>;

// Notes 0 to the last item note (skipped notes passed over) stamped on or
// after Date are written to FileName. Date is normalised in place. The old
// file is replaced only by a complete new one. False after an invalid
// date, a failed read or a failed save (each reported).
bool ExportChanges(TLanguageTranslationToolState &State, QString &Date, const QString &FileName,
                   const TProgress &Progress = {});

// Whether two notes differ in their line count or in any line; true when
// they are the same.
bool CompareNote(const TStringList &Lines1, const TStringList &Lines2);
// Whether an imported note may replace the stored one.
bool IsUpdateNote(TLanguageTranslationToolState &State, const TStringList &Lines, int NoteNmbr,
                  const QString &TimeStamp, const TAskReplace &Ask);
// Reads FileName into the module. A file that cannot be read is kept and
// reported; blocks of reserved notes the translator never exchanges (3, 4,
// 7 to 15) and of numbers past 99997 are refused and logged.
bool ImportChanges(TLanguageTranslationToolState &State, const QString &FileName, const TAskReplace &Ask,
                   const TProgress &Progress = {});

// The index checks of "Check Index": lines for the passage box; Status ends
// "Index OK", "Index Errors-1" or "Index Errors-2".
bool CheckItemIndex(TLanguageTranslationToolState &State, QString &Error);
bool CheckNoteSetIntegrity(TLanguageTranslationToolState &State, QString &Missing);
QStringList CheckIndex(TLanguageTranslationToolState &State, QString &Status);
// The restore of the whole module: the module's note files are moved
// aside (into "<note folder>.aside/", all of them or none, through the
// file-set journal), Restore runs (the program's restore form), and the
// files set aside are deleted when it brought notes back, else put back (one
// set again). True when notes were restored.
bool RestoreModuleNotes(TLanguageTranslationToolState &State, const std::function<void()> &Restore);
// At start (ModulesFolder: a folder that holds modules and their note
// folders): the sets of its journals are finished or undone, then each
// "*.aside" folder that a run which ended left is settled as that run would
// have: its notes go when the note folder holds notes again (a restore
// brought them), else they go back. The count of aside folders settled.
int RecoverRestoreAsides(const QString &ModulesFolder);
// True when an item note holds a "???" line after its first.
bool CheckNoteSetForUnprocessedItems(TLanguageTranslationToolState &State, const TProgress &Progress = {});

} // namespace LanguageTranslationTool
