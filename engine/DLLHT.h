#pragma once
// Hypertext and passage references (unit DLLHT). A link text found in a
// module or a note, together with the place it was found in, becomes a
// hypertext target (THT): a Strong's number, an image, a topic, a note, one
// passage or a cross-reference list read into a verse list. Passage ranges
// typed by the user become first and last verse (or item) numbers.
//
// The engine calls HTGet and GetRange (DLLCalls.h) are the entries; they
// add the retry with a module's associated Bible. Everything here reads the
// engine's current module and its one decoded reference (DLLInit::CurrentRef).
//
// Files: DLLHT.cpp (one-token references and passage ranges, and the
// reference view of the current module that core's decoding reads),
// DLLHTLinks.cpp (link texts: normalising, command and kind words, modules
// by name, dictionary words), DLLHTXrefs.cpp (cross-reference lists and
// their comment markers).
#include "core/KyvTypes.h"

#include <QString>

namespace DLLHT {

// ---- one-token references and passage ranges (DLLHT.cpp)

// Parse's results besides 0 (resolved).
enum TParseError : int {
    peChapterEnd = 1,   // "@": the end of the chapter cannot be found in the next book
    peNextBook = 2,     // "*": the next book cannot be found
    peNoReference = 4,  // empty text, unknown book, a chapter that is not a number
    peVerseNotNumber = 5,
    peNoSuchVerse = 6,  // also verse 0
};

// Decodes a one-token reference ("Gen.3.5", "@" the end of the current
// chapter, "*" the end of the current book) into CurrentRef, in the current
// module and from the place already in CurrentRef; 0 or a TParseError.
int Parse(const QString &reference);
// CurrentRef.verse_no from its book, chapter and verse; false when they do
// not exist. With the single-chapter rule "Jude 5" is Jude 1:5.
bool FndVerse(bool singleChapterRule);

// _GetRange's results besides 0.
enum TRangeError : int {
    reFirst = 1,          // empty text or the first reference not found
    reLast = 2,
    reFollowingBook = 3,
    reLastBeforeFirst = 4,
    reLeftNotNumber = 5,
    reRightNotNumber = 6,
    reNegative = 7,
    reReversed = 8,
    reLeftNotStrongs = 9,
    reRightNotStrongs = 10,
    reTopicTooLarge = 11,
};
// A passage ("Gen 3", "Gen-Exo", "Mat 5:3-7:29") or a range of item numbers
// of module (NoteType, NotePtr) into First and Last; 0 or a TRangeError. On
// error First is -1 and Last -2, except for an empty text (1), which leaves
// both unchanged. Selects the module it reads references in.
int _GetRange(TNoteType noteType, TNotePtr notePtr, const QString &text, int &first, int &last);
// The book has a chapter 1 but no chapter 2 in the current module.
bool IsSingleChapterBook(const QString &bookName);
// One token that does not look like a word ending in a number ("G3056").
bool IsValidNumberToken(const QString &text);

// Gives core's reference decoding (DllMisc::Ref2Vrs, BookId) the engine's
// current module, the default Bible and CurrentRef.
void InstallReferenceHooks();

// ---- link texts (DLLHTLinks.cpp)

// NotePars's results.
enum TNoteParsResult : int { npResolved = 0, npXrefs = 1, npNotALink = 2 };

// Resolves a link found in note or verse NoteNmbr of (NoteType, NotePtr).
// The current module is the same afterwards; false for a text that is no
// link (HT then holds what was filled so far).
bool HTGetX(const QString &text, THT &ht, TNoteType noteType, TNotePtr notePtr, int noteNmbr);
// A link text made ready for parsing: comment markers, bold spans, stars
// and brackets handled; quoted texts and web addresses only trimmed.
QString HTExtrct(const QString &text);
int NotePars(const QString &text, THT &ht, TNoteType noteType, int noteNmbr);
// 0 a reference follows, 1 a cross-reference list, 2 a footnote mark, -1 none.
int NoteCmd(const QString &token);
// The kind a word names ("definition", "image", "note", "topic", "passage").
TNoteType NoteCmdType(const QString &token);
void NoteLd(const QString &abbreviation, THT &ht);
// Selects the active module in the catalogue (also under its user-compiled
// name); the caller ends the access.
bool FindActiveModule(const QString &abbreviation);
TNotePtr FindModulePtr(const QString &abbreviation);
// The word in the default dictionary (or the topic word index); fills HT.
bool NoteDictionary(THT &ht, const QString &word);
bool IsIndirectDictionary(THT &ht, TNoteType noteType, TNotePtr notePtr, int noteNmbr);
// The link text last parsed, or the offending part of a list that failed:
// error reports quote it.
QString &HypertextText();

// ---- cross-reference lists (DLLHTXrefs.cpp)

// The Bible-version switch inside a verse list: this + the module index.
constexpr int VersionSwitchBase = 31103;

// SetRange's results besides 0.
enum TSetRangeError : int { srEmpty = 1, srWord = 2, srReference = 3, srNoEnd = 4 };
// Appends the list in Text to HT.xrefs (element 0 the count; a range is
// first, 0, last). The current module is the Bible read against and
// CurrentRef the place partial references continue from.
int SetRange(const QString &text, THT &ht);
void SetList(int first, int last, THT &ht);
// One book or "book - book": the book range in HT's module as [3, first, 0, last].
bool SetBookRange(const QString &text, THT &ht);
QString ConvertSemiColonsToChapters(const QString &text);
QString FixDashesInPassageReference(const QString &text);
QString XrefDeleteComments(const QString &text);
QString XrefDeleteCommentsAndMark(const QString &text);
QString XrefRestoreMarkedComments(const QString &text);
QChar XrefStandardizeMarkers(QChar ch);
bool IsXrefCommentMarker(QChar ch);
bool IsXrefComments(const QString &text);
// "0".."9" only, at least one: numbers in references, links and queries.
bool IsDigits(const QString &text);

} // namespace DLLHT
