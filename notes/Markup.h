#pragma once
// Annotated Bible text (unit Markup): a user's styles and colours on the
// words of single verses.
//
// The annotations live in the system note set "SysMrk" (a commentary-type
// text note set in the user data folder), one note per absolute verse number.
// A note holds one section per Bible version, in the order written:
//
//     &*& KJV
//     For God so \\loved\\ the \uFFFFcf3 world\uFFFFcf17 ...
//
// a header line "&*& " + the version's abbreviation and one line of the
// verse in the program's markup. A colour code is stored with U+FFFF in
// place of its backslash; older lines wrote "~cf". The engine's verse reader
// builds an annotated verse from that line (IsMarkupOnText) and finishes it
// for display (FormatMarkupVerseText).
//
// Inside the annotation window the text is held in a working form in which
// every multi-character marker is one character, so that positions in the
// text box can be mapped onto the text (GetSelStart and MarkText).
#include "core/KyvTypes.h"

#include <QString>

class TStringList;

namespace Markup {

inline const QString SystemMarkupAbr = QStringLiteral("SysMrk");
inline const QString SystemMarkupTitle = QStringLiteral("System Annotated Text Control File");

// U+FFFF: the stored form of the backslash of a colour code.
inline constexpr char16_t StoredColourEscape = 0xFFFF;
// U+FF44 (fullwidth d) follows the opener of a stored Strong's tag.
inline constexpr char16_t StrongsMark = 0xFF44;

// Working-form characters.
inline constexpr char16_t wfParagraph = 0x18;      // "\."
inline constexpr char16_t wfFootnoteOpen = 0x19;   // "{"
inline constexpr char16_t wfFootnoteClose = 0x1A;  // "}"
inline constexpr char16_t wfStrongsOpen = 0x1B;    // "\!<" + U+FF44
inline constexpr char16_t wfStrongsClose = 0x1C;   // ">\!"
inline constexpr char16_t wfStrongsOpenAlt = 0x1D; // "\!(" + U+FF44
inline constexpr char16_t wfStrongsCloseAlt = 0x1E; // ")\!"
inline constexpr char16_t wfAlternate = 0x1F;      // "\\II\\"

// The style and colour codes by index: 0..10 the text styles of the style
// list, 11..27 "\cf1 " .. "\cf17 ", 28 "\.".
inline constexpr int StyleCount = 11;
inline constexpr int ColourCount = 16;
QString StyleCode(int Index);
// "\cf" + (Colour + 1) + " " for a grid colour 0..15.
QString ColourOpenCode(int Colour);
inline const QString ColourEnd = QStringLiteral("\\cf17 ");
inline const QString ColourEndInBold = QStringLiteral("\\cf18 ");

// ---- the store

// For a Bible version (VSN): true when the annotation set has a section for
// the version and verse; Lines (when given) receives it. The engine's
// current module is kept.
bool IsMarkupOnText(TNoteType NoteType, TNotePtr NotePtr, int Verse, TStringList *Lines);
// The version's annotated section of note Verse, in the form the verse reader
// uses (ConvertMarkupToUnicode). False, with Lines empty, when there is none;
// false without reading for a module that is not catalogued or not a VSN.
bool ReadAnnotatedText(TNoteType NoteType, TNotePtr NotePtr, int Verse, TStringList &Lines);
// Replaces the version's section of note Verse by Lines joined into one line;
// empty Lines only remove it. False, writing nothing, for a module that is not
// catalogued or not a VSN, and when the annotation set is missing.
bool WriteAnnotatedText(TNoteType NoteType, TNotePtr NotePtr, int Verse, const TStringList &Lines);
// True for the annotation set itself (NTS "SysMrk"); lists leave it out.
bool IsSystemMarkup(TNoteType NoteType, TNotePtr NotePtr);
// Makes and catalogues the annotation set in the user data folder when the
// catalogue lacks it (not selected), then remembers its pointer.
void CreateAnnotatedTextControlSet();
// The annotation set's pointer, looked up when not yet known; -1 without one.
TNotePtr SystemMarkupNotePtr();
// Forgets the remembered pointer (a new catalogue).
void ResetSystemMarkupNotePtr();

// ---- display

// The version flags FormatMarkupVerseText honours.
struct TVersionFlags {
    bool StrongsNumbers = false;
    bool FootNotes = false;
    bool AlternateReadings = false;
};
// The verse the reader built from an annotated line, for display: Strong's
// tags, footnotes and alternate readings removed where the version has them
// and Options does not keep them, and " {*}" before the end-of-verse code.
// The flags are the current module's.
QString FormatMarkupVerseText(TNoteType NoteType, TNotePtr NotePtr, const QString &Text, TDataBaseOptions Options);
QString FormatMarkupVerseText(const QString &Text, TDataBaseOptions Options, const TVersionFlags &Flags);

// ---- forms of the text

QString BuildHeader(const QString &ModuleAbr);
bool IsHeader(const QString &Line);
// Index of the line equal to Header; -1 when none.
int FindHeader(const QString &Header, const TStringList &Lines);
// "~cf" to U+FFFF "cf"; U+FF44 after every "\!<" and "\!(" (once).
QString ConvertMarkupToUnicode(const QString &Text);
void ConvertMarkupToUnicode(TStringList &Lines);
// "\cf" to U+FFFF "cf" and back.
QString ConvertAnnotatedTextToInternalRTFFormat(const QString &Text);
QString ConvertAnnotatedTextToExternalRTFFormat(const QString &Text);
// Markup to the working form and back.
QString ConvertToInternalFormat(const QString &Text);
QString ConvertToExternalFormat(const QString &Text);

// ---- positions in the working form (1-based; the length + 1 past the end)

// Length of the first style or colour code that begins at Position; -1 when
// none.
int RtfCodeSize(const QString &Text, int Position);
// The text position reached after Count characters of the box: line breaks,
// U+0018 and codes count none, U+001F two, every other character one.
int GetSelStart(const QString &Text, int Count);
// From Position, the next character that shows as text: line ends, footnote
// braces, alternate-reading markers, Strong's tags and codes are skipped.
int GetNextTextCharacter(const QString &Text, int Position);
// The next text character from From, not beyond To.
int FindTextBeforeInsert(const QString &Text, int From, int To);
// An odd number of bold or bold-underline codes lies before Count.
bool IsTextBolded(const QString &Text, int Count);
// Marks the box selection (SelStart, SelLength: 0-based box positions) of an
// external-form text with the text style Style (0..10), or with the grid
// colour Colour (0..15) when Colour >= 0; codes inside the selection are
// nested by closing before them and reopening after them. The external form
// of the result, one line.
QString MarkText(const QString &Text, int SelStart, int SelLength, int Style, int Colour);

} // namespace Markup
