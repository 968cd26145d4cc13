#pragma once
// Names of a text note set's folders and files, the enumeration of its
// files, and the builder of its note map (unit Common).
//
// A set with abbreviation A keeps its notes in folders A00 ... A99 beside its
// module files; A00 is the control folder and holds the control file (the
// note type's letter + "03000"). A note file is named by the letter and the
// five-digit number of the first note of its block. The note map A + ".Map"
// lies beside the folders: 3888 bytes, one bit per note (note n is bit
// (n-1) mod 8 of byte (n-1) div 8, counted from the most significant bit),
// then the set's radix as a little-endian binary-coded-decimal word.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace Common {

constexpr int NoteMapBytes = 3888;          // bits for notes 1..31104
constexpr int NoteMapFileBytes = NoteMapBytes + 2;

// The file letter of a note type: GRK "g", HEB "h", TPC "t", IMG "i", NTS "v",
// others "*".
QString NoteFileLetter(TNoteType noteType);

// Abbr + the last two digits of N + 100; Abbr alone when N is -1.
QString CreateNoteDirectory(const QString &abbr, int n);
QString CreateNoteControlDirectory(const QString &abbr);
bool IsUserCompiledTextModuleName(const QString &name);
QString CreateUserCompiledTextModuleName(const QString &name);
// Name without a leading "_" and then without a trailing "_".
QString CreateUserCompiledModuleName(const QString &name);
// Six characters: the note type's letter (any case) and five numeric ones.
bool IsNoteTextFile(const QString &name, TNoteType noteType);
QString FileRestoredName(const QString &name);

// Enumerates the files matching Mask in the folders Base + "00" ... Base +
// "99" (Base: folder path + abbreviation), skipping the control file of
// folder 00. DirNo holds 100 + the folder number. Name is the full path.
bool GetNextFileName(bool &first, const QString &mask, QString &name, int &dirNo, const QString &base);

// Builds Folder + Abbr + ".Map" from the note files of every folder Abbr00
// ... Abbr99 that exists. Header and order faults are reported and the build
// goes on; a map that cannot be written raises SystemError. Status, when
// given, shows each file's name and finally one blank.
using TNoteMapStatus = std::function<void(const QString &text)>;
void BldNoteMap(const QString &abbr, int radix, const TNoteMapStatus &status, const QString &folder);
// The binary-coded-decimal word of a radix (5, 12, 25, 50, 250; others as 50).
quint16 NoteMapRadixWord(int radix);
// Sets or tests the bit of note N (1-based) in a map of at least N bits.
void NoteMapSetBit(QByteArray &map, int n);
bool NoteMapTestBit(const QByteArray &map, int n);

// ---- what the routines below need of the module catalogue

struct TNoteSetModule {
    QString Abbr;          // as the catalogue spells it
    QString Path;          // the module path, root token expanded, no trailing "/"
    bool TextForm = false; // stored as note files (not compiled)
    bool Active = false;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
};
struct TNoteSetCatalogue {
    // The entry of an abbreviation; false when it is not in the catalogue.
    std::function<bool(const QString &abbr, TNoteSetModule &module)> FindModule;
    // The entry of a module address; false when it is not in the catalogue.
    std::function<bool(TNoteType noteType, TNotePtr notePtr, TNoteSetModule &module)> FindModuleType;
};
// The engine installs the catalogue; the stand-in knows no module.
TNoteSetCatalogue &NoteSetCatalogue();
void ResetNoteSetCatalogue();

// The folder part of the module's path + CreateNoteDirectory(its
// abbreviation, N); for a module that is not an active entry a report and
// CreateNoteDirectory(Module, N).
QString CreateNoteDirectoryPath(const QString &module, int n);
// The control file first, then every file of the note folders; empty (after
// a report when the control file is missing) unless Module is active.
QStringList GetNoteFileNames(const QString &module);
bool FindTextModuleForBinaryModule(TNoteType noteType, TNotePtr notePtr, TNoteType &textNoteType,
                                   TNotePtr &textNotePtr);
// A new registered list for an active text set, and its NotePtr; null and -1
// otherwise.
TStringList *OpenNoteTextRead(const QString &module, TNotePtr &notePtr);

} // namespace Common
