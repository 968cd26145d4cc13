#pragma once
// The text, highlight and background colours of each kind of text window:
// their defaults, and the short decimal text under which desktops and the
// customisation dialog store a colour ("b.g.r", most significant byte first).
#include "core/KyvTypes.h"

#include <QString>

namespace Colours {

// The three low bytes in decimal from the most significant down, joined by
// "."; system-colour values (negative as signed numbers) give negative parts.
QString ExportColour(TColor colour);
// "." or blanks separate up to three numbers, each step multiplying by 256;
// values above 255 spill into the next byte. A part that is not an integer
// raises SystemError.
TColor ImportColour(const QString &text);

void GetDefaultColours(TColor &text, TColor &highlight, TColor &background, TWindowTypes windowType);
// Every window kind of Opt back to its default colours.
void SetDefaultColours();
// The text colour to use on a background: the text colour itself.
TColor VisibleContrast(TColor background, TColor text);

// Palette save and restore of displays that work with a colour palette. The
// displays this program runs on are true-colour: nothing is saved, so both
// answer false.
bool GetWinColours();
bool SetWinColours();

} // namespace Colours
