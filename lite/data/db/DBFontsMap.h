#pragma once
// The program's own transliterations of Greek and Hebrew to Unicode, the
// tests that tell a word written in them, and the character tests and case
// conversions that leave the internal format characters alone.
#include <QString>

namespace DBFontsMap {

QChar FromKyvGreekToUnicode(QChar c);
QChar FromKyvHebrewToUnicode(QChar c);
QString ConvertKyvGreekToUnicode(const QString &text);
QString ConvertKyvHebrewToUnicode(const QString &text);
QString ConvertKyvGreekStyleToUnicode(const QString &text);
QString ConvertKyvHebrewStyleToUnicode(const QString &text);

bool IsGreekLetter(QChar c);
bool IsGreekAccent(QChar c);
bool IsHebrewConsonant(QChar c);
bool IsHebrewVowel(QChar c);
bool IsGreekWord(const QString &text);
bool IsHebrewWord(const QString &text);
// 1-based position of the first character that is no format character; -1 when none.
int FindIndexOfFirstLetterOfWord(const QString &text);

inline bool IsFormatCode(QChar c) { return c.unicode() >= 0xFF40; }
bool IsLocalAlpha(const QString &text);
inline bool IsLocalDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsLocalTokenCharacter(QChar c);
QString ToLocalLower(const QString &text);
QString ToLocalUpper(const QString &text);

} // namespace DBFontsMap
