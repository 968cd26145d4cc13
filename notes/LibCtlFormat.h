#pragma once
// The text rule of library index notes (unit LibCtl): a "$Library" note is an
// outline indented two blanks a level. The rule sits below the notes
// library, whose checks and formatter apply it; the library tree (shell/
// LibCtl.h) reads the outline.
#include <QString>

class TStringList;

namespace LibCtl {

// The first token, or the second after "\.", is "$Library" (any case).
bool IsLibrary(const QString &FirstLine);
// An odd number of leading blanks loses one.
QString FormatLibraryLine(const QString &Line);
// FormatLibraryLine on every line after a "$Library" first line; true when
// a line changed.
bool FormatLibrary(TStringList &Lines);

} // namespace LibCtl
