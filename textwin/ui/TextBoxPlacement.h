#pragma once
// Three helpers of the unit TextBox that place forms: over the main window or
// the screen, in the middle of the child-window area, or at its bottom right.
#include <QRect>

class QWidget;

namespace TextBox {

// Centres Form over MainWindow once that has loaded (is shown), otherwise over
// the screen's work area; a form that would reach below the reference area is
// moved up to end at its bottom.
void CentreForm(QWidget *form, const QWidget *mainWindow);
// ChildArea: the area for child windows (left, top, width, height).
void CentreChild(QWidget *form, const QRect &childArea);
void BottomRightChild(QWidget *form, const QRect &childArea);

} // namespace TextBox
