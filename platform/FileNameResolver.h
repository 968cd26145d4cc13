#pragma once
// Finds files whatever the letter case of their names. The program writes
// names exactly as its formats spell them ("Version.Dat") but modules and
// archives may come from file systems that ignore case, so every name is
// looked up case-insensitively (Unicode simple case folding, never the
// locale). An exact match always wins; among several names that differ only
// in case, the first in ordinal order is taken, so the answer is repeatable.
#include <QString>

#include <functional>

namespace Platform {

// The existing entry of Folder whose name equals Name ignoring case; empty
// when there is none. Returns the entry's name, not its path.
QString FindNameInFolder(const QString &Folder, const QString &Name);

// Calls Visit with the name of every entry of Folder as the file system
// holds it, "." and ".." left out, in no particular order; false when the
// folder cannot be opened. Nothing is allocated for a name that Visit does
// not keep.
bool ForEachNameInFolder(const QString &Folder, const std::function<void(const char *Name)> &Visit);

// Path with each component replaced by the existing entry that matches it
// ignoring case. When some component has no match, Path comes back as given.
QString ResolveFileName(const QString &Path);

// Folder joined with the existing entry matching Name, or with Name itself
// when nothing matches (the form a new file is then created under).
QString ResolvePathInFolder(const QString &Folder, const QString &Name);

} // namespace Platform
