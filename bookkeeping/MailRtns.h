#pragma once
// Four text helpers of the mail and report code (unit MailRtns) that other
// subsystems call as well: fixed-width padding that cuts, and the one-line
// form of a list of lines that the desktop file keeps.
#include <QString>

class TStringList;

namespace MailRtns {

// Blanks in front of Text up to Width, then the first Width characters (a
// longer Text keeps its beginning).
QString PadL(const QString &Text, int Width);
// Blanks after Text up to Width, then the first Width characters.
QString PadR(const QString &Text, int Width);

// The lines joined by "\": in each line every "\" becomes "/" and trailing
// blanks go. No list and an empty list both give the empty text.
QString StringsToStr(const TStringList *Lines);
// Text trimmed; when something is left, each piece before a Separator (one
// is added at the end) is appended to Lines as it stands, empty pieces
// included. Lines is not cleared and "/" is not turned back into "\".
void StrToStrings(const QString &Text, TStringList &Lines, const QString &Separator);

} // namespace MailRtns
