#pragma once
// Small text routines every subsystem uses: tokens, character translation and
// verification, five-digit numbers, Roman numerals, Soundex keys and the
// Strong's number check; and the book-name and reference decoding of the
// engine, which reads the current module's book tables.
//
// Positions are 1-based (StrPos). Tokens are separated by tab, LF, CR,
// blank, no-break space and zero-width space; a token that begins with a
// double quote runs to the next double quote and is returned without them.
#include "core/KyvTypes.h"

#include <QString>

namespace DllMisc {

// Tokens -------------------------------------------------------------------

bool IsTokenSeparator(QChar c);
// Where the N-th token of S lies, the one splitter behind every Token: with
// the given separators, a token opened by a double quote runs to the next
// one. Start is 0-based, -1 when S has fewer than N tokens; it stops as soon
// as token N is complete.
struct TTokenSpan {
    qsizetype start = -1;
    qsizetype length = 0;
};
TTokenSpan FindToken(const QString &s, int n, bool (*isSeparator)(QChar));
// The N-th token, empty when S has fewer; N < 1 raises SystemError.
QString Token(const QString &s, int n);
// Position of the N-th token (after the opening quote of a quoted token), -1
// when S has fewer; N < 1 raises SystemError.
int TokenPos(const QString &s, int n);
// Token as an integer, -1 when it is not one.
int TokenInt(const QString &s, int n);

// Characters ---------------------------------------------------------------

// Every character of FromChars in S becomes the character at the same place
// of ToChars; unequal lengths raise SystemError.
QString Translate(const QString &s, const QString &toChars, const QString &fromChars);
// Position of the first character of S not in Allowed; 0 when all are.
int Verify(const QString &s, const QString &allowed);
// S with Length(Sub) characters from Index replaced by Sub.
QString Replace(const QString &s, const QString &sub, int index);
QString RemoveCharacters(const QString &s, const QString &chars);
QString DeleteChar(const QString &s, QChar ch);
int CountCharacters(const QString &s, QChar ch);
QString ReverseString(const QString &s);
// Characters First..Last reversed in place (First below 1 counts as 1, Last
// is cut to the length).
QString ReverseString(const QString &s, int first, int last);
// Five decimal digits with leading zeros (exact for 0..99999).
QString FmtDec(int n);
// A cross reference written "#" ... "|" becomes bold markup "\\#" ... "\\".
QString FmtMacNotes(const QString &s);

// Roman numerals (lower case, 1..150) ----------------------------------------

QString ArabicToRomanNumerals(int n);
QString RomanNumeralsToArabic(const QString &s);
bool IsRomanNumeral(const QString &s);
bool IsRomanNumeralChapterNumber(const QString &s);
QString CovertRomanNumeralToLowercase(const QString &s);

// Keys and checks ------------------------------------------------------------

// Letter x 512 + three octal codes; 0 when the word has no letter.
int Soundex(const QString &word);
// A valid Strong's number: GRK 0..5999 but 2717 and 3203..3302; HEB 0..8853.
bool ChkStrng(int n, TNoteType noteType);

// Book ids and references of the current module -----------------------------
// (bodies in DllMiscReferences.cpp; the engine supplies the modules through
// ModuleBookAccess)

// The book number that means "no such book".
constexpr int NoBookId = 255;

// The current module's code page is Greek / Hebrew.
bool IsGreek();
bool IsHebrew();
// The book number (from 0) of a name or abbreviation in the current module;
// a Bible module that does not know it asks the default Bible. NoBookId when
// not found.
int GetBookId(const QString &name);
// GetBookId with the module (NoteType, NotePtr) selected for the call.
int BookId(TNoteType noteType, TNotePtr notePtr, const QString &name);
// No name is refused.
bool IsInvalidBookId(const QString &name);
// The absolute verse number (from 1) of "book chapter:verse" in the current
// module; 0 when it does not resolve. Fills the engine's decoded reference.
int Ref2Vrs(const QString &reference);

} // namespace DllMisc
