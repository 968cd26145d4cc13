#pragma once
// Form conventions shared by every form of the program: the font a caption
// needs to fit its control. (The rest of the form set-up joins this unit.)
#include <QString>

class QFont;
class QWidget;

namespace Common {

// Shrinks Font one point at a time until Caption fits Width x Height (each
// less a 2-pixel margin), never below 3 points. A font smaller than the menu
// font first grows to it; Height is held between 20 and 25, scaled for the
// monitor. Form is the form the control sits on (may be null); its font is
// left as it was.
void AutoFontSize(QWidget *Form, QFont &Font, int Width, int Height, const QString &Caption);

} // namespace Common
