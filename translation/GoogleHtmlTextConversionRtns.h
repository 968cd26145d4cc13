#pragma once
// Limits of a closed caption (unit GoogleHtmlTextConversionRtns): at most
// two lines of at most 42 characters each.
#include <QString>

namespace GoogleHtmlTextConversionRtns {

constexpr int ClosedCaptionLineLimit = 42;

// True when the caption breaks a limit, with Message saying which. The text
// after a first "???" is not looked at; an article start line is never too
// long.
bool IsClosedCaptionTextTooLong(const QString &Text, QString &Message);

} // namespace GoogleHtmlTextConversionRtns
