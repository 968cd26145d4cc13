#pragma once
// The literal translation against other versions (unit LiteralCompare): on
// the review desktop the verses of the module "Literal" show the words that a
// reviewer listed for them in the debug folder's "Compare.Txt".
#include "core/KyvTypes.h"

#include <QString>

namespace LiteralCompare {

// The desktop title under which the review marks are shown.
extern const QString ReviewDesktopTitle;

// Called by the verse reader for every verse. Under any other desktop title
// it returns Text at once, touching neither the catalogue nor a file. On the
// review desktop, for a verse of "Literal": "*" before the first occurrence
// (any case) of each word listed for the verse, and the words not found
// appended, each after a blank. The review list is read again only when its
// file time changes.
QString FlagUniqueWords(TNoteType noteType, TNotePtr notePtr, int verse, const QString &text);
// How many times the review list was read (tests).
int ReviewListLoads();
void ResetReviewList();

} // namespace LiteralCompare
