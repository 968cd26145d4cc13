#pragma once
// The engine calls of the search-results window (unit DLLCallsSearch): a
// search hit built as marked-up text with the searched words marked
// (VerseSch), the bare match test (VerseHit), the sound-alike word wheel
// (WordSX), and the reversal of text for right-to-left modules.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>

namespace DLLCallsSearch {

// VerseSch's and VerseHit's results.
enum TVerseSchResult : int {
    vsMatch = 0,
    vsInvalidNumber = 1,
    vsNoMatch = 2,
    vsNotBuilt = 999,
};

// Entry Number of (NoteType, NotePtr) against the query SearchList (a
// search result list: count, verses, then the saved word description).
// With BuildText, Text receives the hit: its prefix, the words with the hits
// marked and bold turned to italics, cut to the extract around the hits in
// dictionaries, topics and commentaries; without it only the match is tested
// and Text stays empty.
int VerseSch(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options, QString &text,
             const TVerseListArray &searchList, TFormatType format, bool buildText, bool compiledOnly,
             const QList<TNotePtr> &altVersions);
// The match test alone; the search-hit text is left empty.
int VerseHit(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options,
             const TVerseListArray &searchList, const QList<TNotePtr> &altVersions);

// WordSX's results.
enum TWordSXResult : int { wxFound = 0, wxEndOfList = 1, wxOtherLetter = 2 };

// The word wheel. Start: Word becomes its first letter in the module's case
// and the wheel is placed before the module's first word with that letter.
// Next: Word receives the next word with the same first letter and Soundex
// code as the start word.
int WordSX(TNoteType noteType, TNotePtr notePtr, QString &word, bool start);

// Reverses the characters of Text end for end, and/or the order of its words.
void Reverse(QString &text, bool characters, bool words);
// The footnotes ("{" ... "}") of right-to-left text with their words in
// reverse order.
QString FormatFootnoteForHebrew(const QString &text);

} // namespace DLLCallsSearch
