#pragma once
// Parsing markers of the analytical editor (unit MoveParsings): the test of
// whether a literal line already carries the parsings moved into it.
#include <QString>

namespace MoveParsings {

// True when a "{" stands after the line's first character and before its
// first comment "{§" (or before its end when it has none).
bool MoveParsingsIsDone(const QString &line);

} // namespace MoveParsings
