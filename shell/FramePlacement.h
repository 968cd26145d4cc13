#pragma once
// Where the main window's frame may stand: the window is placed by its inner
// area (what setGeometry takes), the window manager adds a title bar and
// borders around it; a window whose inner area was given the whole work area
// has its title bar above the screen, out of reach of the mouse.
#include <QRect>

namespace FramePlacement {

// The inner geometry that brings the title bar of a window's frame (Inner
// inside Frame) down onto Work, the window shortened where it then reaches
// past Work's bottom. Inner itself when the frame's top lies on Work or
// nothing is known.
QRect FrameFittedGeometry(const QRect &Inner, const QRect &Frame, const QRect &Work);

} // namespace FramePlacement
