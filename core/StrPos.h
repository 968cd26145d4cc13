#pragma once
// 1-based position helpers.
//
// The program's text routines count characters from 1 and answer 0 for
// "not found". Algorithms are written against these helpers so that they
// keep that contract; each helper converts to Qt's 0-based indices once,
// inside. Out-of-range arguments are clamped the way the original string
// primitives clamp them, never asserted: callers rely on that.
//
// Use them with `using namespace StrPos;` inside a .cpp file.
#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

namespace StrPos {

// Number of UTF-16 code units.
inline int Length(const QString &s) { return int(s.size()); }

// Count characters from Index (1-based). Index below 1 counts from 1;
// a negative Count or an Index past the end gives an empty string.
QString Copy(const QString &s, int index, int count);
// Everything from Index to the end.
QString CopyFrom(const QString &s, int index);

// Position of Sub in S from Offset on (1-based); 0 when absent, when Sub is
// empty or when Offset lies outside S.
int Pos(const QString &sub, const QString &s, int offset = 1);
int Pos(QChar ch, const QString &s, int offset = 1);
// Position of the last Ch in S, 0 when absent.
int LastPos(QChar ch, const QString &s);
// Position of the last character of S that occurs in Delimiters, 0 when none.
int LastDelimiter(const QString &delimiters, const QString &s);

// Remove Count characters from Index. Nothing happens when Index lies
// outside 1..Length(S) or Count is not positive; Count is cut at the end.
void Delete(QString &s, int index, int count);
// Insert Sub before position Index; Index below 1 inserts at the start,
// past the end appends.
void Insert(const QString &sub, QString &s, int index);

// The character at Index (1-based), U+0000 outside the string.
QChar At(const QString &s, int index);
// Set the character at Index; ignored outside the string.
void SetAt(QString &s, int index, QChar ch);

// Count copies of Ch.
QString StringOfChar(QChar ch, int count);

// Trimming removes every character at or below the blank (U+0020),
// control characters included; a no-break space is kept.
QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);

// Decimal text of a number.
QString IntToStr(qint64 n);
// A signed 32-bit integer: optional leading blanks, an optional sign, then
// decimal digits or "$"/"0x" and hexadecimal digits, nothing after them.
std::optional<int> TryStrToInt(const QString &s);
std::optional<qint64> TryStrToInt64(const QString &s);
int StrToIntDef(const QString &s, int fallback);

} // namespace StrPos
