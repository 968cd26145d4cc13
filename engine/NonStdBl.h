#pragma once
// Associated non-standard Bibles (unit NonStdBl). A text note set whose
// module code is mcNonStdBible or mcNonStdBibleText holds a Bible whose books,
// chapters and verses are not the built-in ones; its module definition
// (".Def") describes them. So that the engine can answer book, chapter and
// reference questions for such a set, one compiled module "~NonStdBible" is
// built on demand in the user data folder: a version record made from the
// set's definition by the compiler's definition parser, plus copies of the
// default Bible's compiled files. Shut-down, module builds, Bible-text
// conversion and the directory backup delete it again.
//
// The engine links no compiler code: the compiler installs the parser here.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/EngineHooks.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDBControl;

namespace NonStdBl {

inline const QString NonStdBibleAbr = QStringLiteral("~NonStdBible");

// The folder the program makes for the module: user data folder + "~NonStdBible/".
QString NonStdBibleFolder();

bool IsNonStandardBibleModule(const QString &moduleAbr);
bool IsNonStandardBibleModule(TNoteType noteType, TNotePtr notePtr);
// True when "~NonStdBible" exists and was built for the note set.
bool IsAssociatedNonStdBibleExist(TNoteType noteType, TNotePtr notePtr);
// The Bible a non-standard module's references are read in, built when
// needed; -1 when the module is no non-standard Bible or the build failed
// (reported).
TNotePtr GetAssociatedNonStandardBibleVersion(TNoteType noteType, TNotePtr notePtr);
bool CreateAssociatedNonStdBible(TNotePtr notePtr, QString &errText, const QString &path);
// Fills Path with the default Bible's compiled files (nothing when it
// already holds "XrefNdx.Dat"); ErrText names a file that could not be copied.
bool CreateNonStdBible(const QString &path, QString &errText);
bool CreateNonStdBible(const QString &path);
// Removes the module from the catalogue and deletes the folder the program
// made for it (never any other folder); false when there is no such module.
bool DeleteAssociatedNonStandardBibleModule();

// Gives shut-down and the engine's associated-Bible question their routines.
void InstallServiceHooks();

} // namespace NonStdBl
