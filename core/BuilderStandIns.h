#pragma once
// The services of the note-set builders and source converters that the core
// text routines use, in their least form. The builders' own implementation
// replaces this file's bodies when that subsystem lands; the core cannot link
// the builders, so the routines stay here under these names.
#include <QString>

namespace BuilderStandIns {

// Result := Text with every group "{+" ... "+}" replaced by its inner text,
// digits turned into the superscript digits "⁰¹²³⁴⁵⁶⁷⁸⁹". "!!{+" is literal;
// a "{+" without a later "+}" ends the processing.
void FormatSuperScriptDigits(const QString &text, QString &result);

// The trimmed line's first token is "$$", or the trimmed line is a paragraph
// number "\!\@" + number + "." + "\@\!".
bool IsParagraphNumber(const QString &line);

} // namespace BuilderStandIns
