#pragma once
// Pictures drawn for the main tool bar's commands where the desktop's icon
// theme has none: a white symbol (a book, a magnifier, a printer...) on the
// coloured square of the program's picture set, so that a button reads as
// what it does instead of as its function key's number.
#include "core/KyvTypes.h"

#include <QPixmap>

namespace CommandPictures {

// The picture of Command at Size x Size; Off draws it greyed (a lookup that
// is turned off). A null picture for a command with no symbol of its own.
QPixmap Drawn(TMenuItems Command, int Size, bool Off = false);
// True when Command has a symbol of its own.
bool HasDrawn(TMenuItems Command);
// The picture of a text window's tool-bar button by its position (7 is the
// search, 15 the next item) at Size x Size: the desktop's icon for a
// standard action (find, copy, print, previous, next), else a drawn symbol.
// A null picture for a button whose file or caption reads as it is.
QPixmap WindowButton(int Position, int Size);

} // namespace CommandPictures
