#pragma once
// Greek and Hebrew letter codes (unit GrkHeb). Module texts, notes and index
// lines hold Greek and Hebrew in the program's 7-bit legacy code: one ASCII
// character per letter, vowel point or accent, a run standing between two
// Greek markers "\~" or two Hebrew markers "\^". Hebrew runs are stored in
// visual order (right to left as displayed, written left to right). Screens,
// the clipboard, search input and exports use Unicode; these routines convert
// both ways, join letters and accents into precomposed characters and take
// them apart again, and keep the tables that define the legacy code.
//
// Every routine is a pure function of its arguments except the undefined-
// character set of ConvertUnicodeToKyvGreek (reported once per run) and the
// tables built by InitialGrkHeb. Until InitialGrkHeb has run, composition is
// skipped and the character maps are empty. The Greek and Hebrew on/off
// states of a conversion belong to the caller: a stray marker in one text
// cannot change how the next one reads.
#include <QChar>
#include <QString>

class TStringList;

namespace GrkHeb {

inline const QString GreekMarker = QStringLiteral("\\~");
inline const QString HebrewMarker = QStringLiteral("\\^");

// ---- tables of single characters

// Legacy Greek code (39..124, plus the typographic quotes) to Unicode; any
// other character is returned unchanged.
QChar FromKyvGreekToUnicode(QChar c);
// Legacy Hebrew code (34..124) to Unicode; any other character unchanged.
QChar FromKyvHebrewToUnicode(QChar c);
// The first Hebrew code whose Unicode value is C, for characters above 127;
// C itself otherwise.
QChar FromUnicodeToKyVHebrew(QChar c);
// One of the 11 Unicode Greek accents to its legacy accent; C itself otherwise.
QChar FromUnicodeGreekAccentsToKYVAccents(QChar c);
// The legacy form of a precomposed Greek letter or spacing mark; "?#$" and
// four hexadecimal digits for a code point Unicode leaves unassigned in
// U+1F00..U+1FFE; the character itself when it is in no row.
QString MapUnicodeGreekToKyvGreek(QChar c);
// ">" to ")", "<" to "(", "’" to "/", "‘" to "\"; anything else unchanged.
QChar ConvertKYVGreekPrefixAccentsToPostfixAccents(QChar c);

// ---- character classes of the legacy code and of Unicode

bool IsGreekLetter(QChar c);
bool IsGreekAccent(QChar c);
bool IsGreekAccentPrefix(QChar c);
// The Greek character map built by InitialGrkHeb.
bool IsUnicodeGreek(QChar c);
// U+0591..U+05F4, U+FB2A and U+FB2B.
bool IsUnicodeHebrew(QChar c);
// The Hebrew character map built by InitialGrkHeb (letters, points and the
// presentation forms the replacement table takes apart).
bool IsMappedUnicodeHebrew(QChar c);

// ---- legacy to Unicode

// Code by code without markers; this form also composes.
QString FromKyvGreekToUnicode(const QString &text);
// Code by code without markers and without reordering.
QString FromKyvHebrewToUnicode(const QString &text);
// Joins letters and accents into the precomposed characters of the
// composition table (markers protected).
QString FromKYVUnicodeToEnhancedUnicodeGreek(const QString &text);
// Takes the precomposed characters of the composition table apart again.
QString FromEnhancedUnicodeGreekToKYVUnicode(const QString &text);

// Converts the Greek runs of Text. GreekOn is the state at the end of the
// text on entry (the scan runs backwards) and the state at its start on return.
QString ConvertKYVGreekToUnicode(const QString &text, bool &greekOn);
// A whole list, last line first, the state carrying from line to line. A
// blank line met while Greek is on ends a paragraph with an odd number of
// markers: it is reported, replaced by a marker line and followed by an
// empty line, and the scan goes on with Greek off.
void ConvertKYVGreekToUnicode(TStringList &lines);
// Converts the Hebrew runs of Text. HebrewOn is the state at the end of the
// text on entry and at its start on return.
QString ConvertKYVHebrewToUnicode(const QString &text, bool formatForDisplay, bool &hebrewOn);
QString ConvertKYVHebrewToUnicode(const QString &text, bool formatForDisplay);
// A whole list, last line first, the state starting off for the list.
void ConvertKYVHebrewToUnicode(TStringList &lines, bool formatForDisplay);
// Greek runs (state off), then Hebrew runs without display formatting.
QString ConvertKYVGreekHebrewToUnicode(const QString &text);
void ConvertKYVGreekHebrewToUnicode(TStringList &lines, bool formatForDisplay);
// Reverses each Hebrew run of Text in place (visual order to reading order).
QString FormatUnicodeHebrewForDisplayAndPrinting(const QString &text);
// Reverses the characters From..To (1-based, inclusive).
void ReverseHebrewText(QString &text, int from, int to);

// ---- Unicode to legacy (Context names the caller in reports)

// Batch separator lines come back unchanged; Hebrew first, then Greek.
QString ConvertUnicodeToKyvGreekHebrew(const QString &text, const QString &context, bool withGreek);
// Greek first (when WithGreek), then Hebrew.
void ConvertUnicodeToKyvGreekHebrew(TStringList &lines, const QString &context, bool withGreek);
QString ConvertUnicodeToKyvGreek(const QString &text, const QString &context);
void ConvertUnicodeToKyvGreek(TStringList &lines, const QString &context);
QString ConvertUnicodeToKyvHebrew(const QString &text, const QString &context);
void ConvertUnicodeToKyvHebrew(TStringList &lines, const QString &context);
// Wraps every Greek character in markers with its legacy form, then joins
// neighbouring runs.
QString AddGreekMarkersForUnicodeGreek(const QString &text);
// Deletes cantillation marks and takes presentation forms apart.
QString ConvertUnicodeHebrewToHebrewLetterWithVowels(const QString &text);
// Joins each Dot (U+05C1 or U+05C2) with a shin U+05E9 standing within the
// three characters before it, or else directly after it, into Precomposed.
QString ConvertLegacyShinSin(const QString &text, QChar dot, QChar precomposed, const QString &context);
// Removes every U+0306 (breve).
QString DeleteCharactersFromText(const QString &text);

// ---- legacy normalisation

// A lower-case first letter takes the prefix accents written before it as
// postfix accents behind it; later prefix accents become postfix in place.
QString ConvertKYVGreekPrefixAccentsForNonCaptialLetter(const QString &text);

// ---- start-up

// Checks the tables, composes the decomposed forms and builds the character
// maps. Errors go to "Errors.Txt" in the debug folder and are reported.
void InitialGrkHeb();
// Whether InitialGrkHeb has run (tests reset it to try the unready state).
bool GrkHebReady();
void ResetGrkHeb();
// Checks one row: prefix accents before the letter, postfix accents after
// it, only letters otherwise. Messages go to ErrorList; false when the
// legacy string holds no letter (the row is skipped).
bool ValidateGreekLetterWithAccents(QChar precomposed, const QString &legacy, TStringList &errorList);

// ---- the tables themselves, for the checks

// The form is held in place rather than pointed to: a table of pointers is
// written by the loader at every start of every program.
struct TGreekRow {
    char16_t Unicode;
    char Form[6];
    bool Unassigned = false;   // a code point without a legacy form
    // Null: no legacy form (an unassigned code point).
    const char *Legacy() const { return Unassigned ? nullptr : Form; }
};
// The 314 rows of the precomposed-letter table, in code order.
const TGreekRow *PrecomposedRows(int &count);
// The 60 rows of the composition table, in the order they are applied.
const TGreekRow *CompositionRows(int &count);
struct THebrewRow {
    char16_t Unicode;
    const char16_t *Replacement; // empty: the character is deleted
};
// The 43 rows of the Hebrew replacement table, in the order they are applied.
const THebrewRow *HebrewReplacementRows(int &count);

} // namespace GrkHeb
