#pragma once
// Character classes, case mapping and the conversions between Unicode and the
// program's single-byte text form ("extended ANSI": Latin-1 letters plus ASCII
// spellings of typographic punctuation).
//
// Classification and case mapping are single lookups in tables built once
// over all 65536 code units, with the program's own departures from the
// Unicode data (see CharacterTypeDefinition). Every case-insensitive
// comparison and case conversion of program text goes through here, never
// through the locale.
//
// The markup escapes, text tables and typography of the same unit live in
// UniCodeMarkup.h.
#include "platform/StringList.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace UniCode {

// Class bits; a class table entry holds exactly one of them, strings combine them.
enum TCharacterType : uint8_t {
    ctUpper = 1,
    ctLower = 2,
    ctNumber = 4,
    ctOther = 8,
};

// Builds the class table and the case maps, undoing any SetCharacterType.
// The lookups below build the tables on first use as well, so a test need
// not call it.
void InitialUnicodeTranslationTables();
// Changes the class of one code unit until the tables are rebuilt (the module
// compiler switches a few characters between Bible and note settings).
void SetCharacterType(QChar c, uint8_t characterClass);

// Classes and predicates -------------------------------------------------

uint8_t IsCharacterType(QChar c);
// The class computed from scratch, before the table's fixed departures.
uint8_t CharacterTypeDefinition(QChar c);
// "Number", "Upper", "Lower" or "Other", then " (" + category name + ")".
QString CharacterTypeToString(QChar c);
// The category names "ucControl" .. "ucSpaceSeparator".
QString UnicodeCategoryName(QChar c);

bool IsUpper(QChar c);
bool IsLower(QChar c);
// The characters From..To of class Cls that Keep accepts, in code order.
// Pages not looked up yet are worked out on the way and not kept: listing a
// class over the whole range leaves the tables as small as it found them.
QString CharactersOfClass(uint8_t cls, char16_t from, char16_t to, const std::function<bool(QChar)> &keep);
bool IsNumber(QChar c);
bool IsAlpha(QChar c);
bool IsAlphaNumeric(QChar c);
bool IsTokenCharacter(QChar c);
bool IsTokenCharacterEx(QChar c, const QString &extra);

bool IsAlpha(const QString &s);   // true for an empty string
bool IsLower(const QString &s);   // true for an empty string
bool IsUpper(const QString &s);   // false for an empty string
bool IsNumber(const QString &s);  // false for an empty string
bool IsFirstAlphaCharacterUpperCase(const QString &s);
uint8_t GetTokenType(const QString &s); // 8 for an empty string
int FindStartOfToken(const QString &s);  // 1-based; -1 when no letter

bool IsControlCharacter(QChar c);
bool IsControlCharacter(const QString &s);
bool IsAnsi(QChar c);
bool IsUnicode(QChar c);
bool IsUnicode(const QString &s);
bool IsUnicode(const QStringList &lines);
bool IsUnicode(const TStringList &lines);
bool IsUnicodeValid(QChar c);
bool IsPunctuation(QChar c);
bool IsPunctuation(const QString &s);
bool IsHexString(const QString &s);
bool IsNumeric(const QString &s);
bool CharInSetU(QChar c, const QString &set);
int UnicodeCount(const QString &s);
void ValididateUnicodeString(const QString &s, QString &invalid);

// Case -------------------------------------------------------------------

QChar ToLower(QChar c);
QChar ToUpper(QChar c);
QString ToLower(const QString &s);
QString ToUpper(const QString &s);
// The small letter of Word[I] as it stands in the word: a capital Sigma that
// ends a word of more than one letter becomes the final sigma.
QChar ToLowerInWord(const QString &word, qsizetype i);
// Word in small letters, each by ToLowerInWord.
QString ToLowerWord(const QString &word);
void ToUpperStringArray(QStringList &items);

// Comparison -------------------------------------------------------------
// The system's collation. It is fixed, not the locale's: case-insensitive
// order compares the lower-cased texts code unit by code unit; with case,
// texts equal without case order lower case before upper case.

int SysCompareStr(const QString &a, const QString &b);
int SysCompareText(const QString &a, const QString &b);
bool SysSameStr(const QString &a, const QString &b);
bool SysSameText(const QString &a, const QString &b);

// Extended ANSI and DOS text ---------------------------------------------

QChar ExtendedAnsiToUnicode(QChar c);
QString ExtendedAnsiToUnicode(const QString &s);
void ExtendedAnsiToUnicode(QStringList &lines);
void ExtendedAnsiToUnicode(TStringList &lines);
QString UnicodeToExtentedAnsi(const QString &s);
void UnicodeToExtentedAnsi(QStringList &lines);
void UnicodeToExtentedAnsi(TStringList &lines);
QString ExtendedAnsiToAnsi(const QString &s);
QString RemoveEuropeanAccentedVowels(const QString &s, int from);
QString ConvertAsciiToUnicode(const QString &s);
void ConvertAsciiToUnicode(QStringList &lines);
void ConvertAsciiToUnicode(TStringList &lines);
// A single-byte string in code page 1250 or 10000; empty for any other.
QString ConvertAnsiStringToUnicode(const QByteArray &s, int codePage);
QString ConvertCompiledTokenToUnicode(const QString &token);

// Byte-order marks -------------------------------------------------------

bool IsUnicodeUTF8File(uint8_t b0, uint8_t b1, uint8_t b2);
bool IsUnicodeUTF8File(const QString &fileName);
bool IsUnicodeUTF8File(const QByteArray &utf8);
// 1 UTF-32 BE, 2 UTF-32 LE, 3 UTF-16 BE, 4 UTF-16 LE, 5 UTF-8, else 0.
int UnicodeFileType(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
bool AddUnicodeUTF8HeaderToFile(const QString &fileName, QString &newFileName);

// Raw strings ------------------------------------------------------------
// A "short string" is the content of a length-prefixed byte string (at most
// 255 bytes); its length byte belongs to the record that stores it.

using ShortString = QByteArray;

QString RawStringToUnicode(const ShortString &raw);
QString RawStringToUTF8(const ShortString &raw);
QString ShortStringToUnicode(const ShortString &raw);
ShortString UnicodeToRawString(const QString &s);
ShortString UTF8ToRawString(const QString &s);
int SizeOfString(const QString &s);
int SizeOfString(const QByteArray &utf8);
void SetUnicodeStringToReadSize(QString &s, int bytes);
const QChar *Address(const QString &s);
const char *Address(const QByteArray &bytes);
int CharToInt(QChar c);
QChar WordToChar(uint16_t w);
int HexToInt(const QString &s);
QString ConvertStringToHex(const QString &s);

} // namespace UniCode
