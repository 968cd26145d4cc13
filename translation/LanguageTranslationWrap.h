#pragma once
// Word wrapping of item text for the workbench's memos (unit
// LanguageTranslationTool): the lines of an item are joined and cut again at
// the last blank that fits, with the error lines the checks added ("???")
// kept apart and put at the end.
#include "platform/StringList.h"

#include <QString>

namespace LanguageTranslationTool {

// Width is in characters as the reader sees them: a character or entity
// reference ("&#225;", "&amp;") counts as one. A word longer than a line gets
// a line of its own.
void WrapText(TStringList &Lines, int Width);
// The characters a reader sees in Text, each reference counted as one.
int ShownWidth(const QString &Text);
// Errors receives the error texts of Lines, from the last line to the first:
// a line that starts with "???" moves whole, otherwise the text from "???"
// on moves and a blank before it is dropped.
void ExtractTranslationErrorMesssages(TStringList &Lines, TStringList &Errors);

// The form's scaling in percent for its height: 100 from 500 pixels up,
// else Height * 100 / 500 with a message that the screen is too small.
int GetFormScalingFactor(int Height);

} // namespace LanguageTranslationTool
