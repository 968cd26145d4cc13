#pragma once
// What lies under the editor's pointer or caret, worked out on the edit text
// and a character index in it (0-based, in the text as the edit control
// holds it): inside highlighted text or a "{...}" footnote, the hypertext
// there, the word there.
#include <QString>

namespace BasicEd {

// Inside highlighted text: the nearest paired markup code before Index has
// occurred an odd number of times up to Index; without one, the nearest "{"
// or "}" before Index says (a "{" first is inside a footnote).
bool IsTextAtIndexHighLighted(const QString &Text, int Index);
// The highlighted text around Index from its opening code (or "{") to the
// next closing one; empty outside highlighted text or without a closing
// code. Without IncludeLeadingControlCode the codes are removed. Line breaks
// become blanks and "!!" is removed.
QString GetHypertextAtIndex(const QString &Text, int Index, bool IncludeLeadingControlCode);
// The Greek or Hebrew run holding Index (with its markers), or else the run
// of token characters around it (for analytical and literal modules the
// superscript letters and figures count too); "!!" removed.
QString GetWordAtIndex(const QString &Text, int Index, bool Superscripts);

} // namespace BasicEd
