#pragma once
// Library index notes: a "$Library" note is an indented outline of captions
// (two blanks a level), each optionally ending in a module link
// "\\==> ABBR note\\". The parsed outline is kept in the index cache of the
// dictionary indexes under BuildKey(abbreviation, note): line 0 the module
// title and U+001F, then per line tabs for the depth, the caption, U+001F and
// the link text (possibly empty).
#include "core/KyvTypes.h"
#include "notes/LibCtlFormat.h"

#include <QString>

class TStringList;

namespace LibCtl {

inline constexpr QChar OutlineSeparator = QChar(0x1F);


// The outline of a library note's raw lines (each with the note format's
// leading blank). Links to modules that are not installed are dropped
// unless KeepDeadLinks (the system library keeps them); headings left with
// nothing under them are pruned.
void BuildLibraryOutline(const QString &Title, const QStringList &RawLines, bool KeepDeadLinks, TStringList &Outline);
// One pruning pass; true when a heading was deleted.
bool ShowLibraryPrune(TStringList &Outline);
// The depth of an outline line (its leading tabs).
int OutlineDepth(const QString &Line);

} // namespace LibCtl
