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

} // namespace CommandPictures
