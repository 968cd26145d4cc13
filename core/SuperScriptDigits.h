#pragma once
// Raised verse numbers written "{+12+}", shared by the HTML converter, the
// extended-ANSI conversion and the auto-formatter's references.
#include <QString>

namespace UniCode {

// Result := Text with every group "{+" ... "+}" replaced by its inner text,
// digits turned into the superscript digits "⁰¹²³⁴⁵⁶⁷⁸⁹". "!!{+" is literal;
// a "{+" without a later "+}" ends the processing.
void FormatSuperScriptDigits(const QString &text, QString &result);

} // namespace UniCode
