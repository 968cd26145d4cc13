#pragma once
// The paragraph marker of books and sermon collections, one routine for the
// engine's paragraph test, the editor, the auto-formatter and the builders.
#include <QString>

namespace Common {

// The trimmed line's first token is "$$", or the trimmed line is a
// paragraph number "\!\@" + number + "." + "\@\!".
bool IsParagraphNumber(const QString &line);

} // namespace Common
