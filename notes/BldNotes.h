#pragma once
// Note-set maintenance (unit BldNotes): the radix of a text note set (notes
// per note file), re-indexing its files to another radix and removing files
// that do not fit the radix, and renaming a set with its folders.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "notes/NotesHooks.h"
#include "engine/BibleFilNoteControl.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace BldNotes {

// Shows a line of progress; may be empty.
using TStatus = std::function<void(const QString &)>;

// Sets the radix in the catalogue entry and in the control file. False after
// a report for an unknown set or an unreadable or unwritable control file.
bool UpdateRadix(const QString &Name, int Radix);
// Deletes the note files of a text topic or verse set whose numbers are not
// a multiple of its radix (each logged). False for an unknown set.
bool DeleteExtraneousNotesetFiles(const QString &Name);
// Redistributes the notes of a text set into files of NewRadix notes: new
// "$" files first, then the radix is stored, then the old files go and the
// new ones take their names. When the radix cannot be stored the "$" files
// are deleted and the set stays as it was.
bool ReIndexNote(const QString &Name, int NewRadix, const TStatus &StatusText, const QString &Folder);
// Renames a text set: its folders, note map, catalogue entry and control
// file, tool-bar links and desktops. A folder or map rename that fails
// part-way moves back what had moved; the result is then False.
bool RenameNoteModule(const QString &OldName, const QString &NewName);

// ---- creation of a text note set (BldNotesCreate.cpp)

// The kinds the creation dialog offers, in the order of its Note Type list.
extern const std::array<TModuleCode, 16> UserMaterialCodes;
bool IsBibleTextKind(TModuleCode Code);
bool IsLibraryKind(TModuleCode Code);
bool IsScrollingKind(TModuleCode Code);
// A radix's decimal digits read as a hexadecimal number (50 -> 0x50), the
// form the note map's first word takes.
int32_t GetUserRadixInHex(int Radix);
// The code page that goes with a language.
TCodePage LanguageCodePage(TLanguageCode Language);
// The rights holders the name boxes offer ("RightsHolders.Lst" in the
// program folder), sorted; "Public Domain" and "Unknown" always among them.
QStringList RightsHolderNames();
// The configured work folders offered for new sets ([Registry] of User.Ini):
// one for the Bible-text kinds, one for the others.
inline constexpr const char *BibleTextWorkFolderKey = "NoteSetBibleTextFolder";
inline constexpr const char *OtherTextWorkFolderKey = "NoteSetWorkFolder";
// The folder a new set of kind Code starts in, ending in "/": the kind's
// configured work folder when it exists, else the user data folder.
QString DefaultNotePath(TModuleCode Code);

// Creates or updates the text note set Control describes, in Path (its
// folder; the user data folder when empty; the name is added when the path
// does not end in it). Control is filled from the dialog: abbreviation,
// content code, title, options, language, descriptions, categories,
// associated Bible and radix. Every refusal is reported and leaves no
// catalogue entry; ModulePath receives the set's folder.
bool CreateNoteSet(TNoteControl &Control, const QString &Path, QString &ModulePath);

} // namespace BldNotes
