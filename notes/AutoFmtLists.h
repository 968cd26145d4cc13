#pragma once
// The two lists a module's editor keeps beside a note set to adapt the auto
// formatter without changing the program: "Replace.Lst" (any text to any
// text, applied to a note before formatting) and "BookName.Lst" (the set's own
// spellings of book names to names the reference linker knows).
//
// Line format of both: two tokens separated by blanks; a token that holds
// blanks is written between double quotes (DllMisc::Token).
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace AutoFmt {

// The module's own book-name pairs, entry i of OldName belonging to entry i
// of NewName, in file order.
struct TBookNameReplacements {
    QStringList OldName;
    QStringList NewName;
};

// Text with every pair of the module's "Replace.Lst" applied (the user data
// folder's list when the module has none; Text as it is when neither exists).
// The file is kept sorted in the order the engine's reader of compiled
// modules' lists uses, and saved back sorted on every call.
QString ReplaceStrings(const QString &Text, TNoteType NoteType, TNotePtr NotePtr);

// Reads the module's "BookName.Lst"; both arrays empty when there is none. A
// name that holds a blank is kept, and reported, since it can never match a
// single word.
void LoadBookNameReplacements(TNoteType NoteType, TNotePtr NotePtr, TBookNameReplacements &Replacements);

// The NewName of the first OldName equal to Name (case-sensitive); Name
// itself when none is.
QString BookNameReplacments(const QString &Name, const TBookNameReplacements &Replacements);

} // namespace AutoFmt
