#pragma once
// Deleting modules from disk (unit DeleteHD): a module's folders go to the
// trash, never deleted outright, and its catalogue entry is marked inactive;
// the entries go at the next start. Only the module's own folders are
// touched: its note map, its note folders (the abbreviation and exactly two
// digits) or its compiled folder.
#include <QString>

namespace DeleteHD {

// False, changing nothing, when no active module has the abbreviation.
bool DeleteModule(const QString &Abbr);

} // namespace DeleteHD
