#pragma once
// The markup-to-RTF table of module text (HTStrings) and the RTF font-size
// codes it uses, plus the font chosen for each code page.
#include "textwin/TextWinServices.h"

#include <QString>

namespace TextBox {

// Size codes for a base size S in points.
QString GetNormalTextFontSize(int size);
QString GetFixedTextFontSize(int size);
QString GetFootNoteFontSize(int size);
QString GetHebrewFontSize(int size);
QString GetQuotedTextFontSize(int size);
QString GetTitleFontSize(int size);

// The font reset P of the table for a module: face, weight and text colour.
QString FontReset(bool fixedFontFlg, TNoteType noteType, int notePtr);

// Refills the engine's replacement table for one module and base sizes;
// a size of -1 keeps the size used last.
void HTStrings(int fontSize, int fixedFontSize, bool fixedFontFlg, TNoteType noteType, int notePtr);

// The font of a code page: the engine's default font when it has one, else
// the options' text font; Hebrew is never smaller than 15 points.
void GetFont(TCodePage codePage, QString &name, int &size, bool &bold);

// Forgets that the table was checked in this run (tests).
void ResetHTStringsCheck();

} // namespace TextBox
