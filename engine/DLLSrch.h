#pragma once
// The search engine (unit DLLSrch): answers a query on the current module with
// a verse list. Words come from the occurrence lists of Xref.Dat (found
// through the word index), Strong's numbers from XrefNdxs.Dat; Boolean,
// proximity and NOT operators combine them, phrases and gaps are checked
// against the verse text, and the result carries the description of the
// query's words so that a display can mark the hits later.
//
// All lists and word nodes of one query live in the engine's one list area
// (DLLInit::ListArea): lists from index 0 upward, nodes of 8 values from the
// top down. One search at a time, main thread only.
//
// Files: DLLSrch.cpp (the query walk and the term loaders), DLLSrchLists.cpp
// (list primitives), DLLSrchWords.cpp (word look-up), DLLSrchMarks.cpp (the
// text check and hit marking).
#include "core/KyvTypes.h"

#include <QString>


namespace DLLSrch {

// DoSearch's results.
enum TSearchResult : quint8 {
    srFound = 0,      // the search ran; the list may be empty
    srFailed = 1,     // nothing found, or a term or operator failed
    srError = 7,      // an error was raised while searching
};

// Selects the module with Options (call sites 23 and 22) and searches.
int SearchWd(TNoteType noteType, TNotePtr notePtr, TDataBaseOptions options, const QString &text, TVerseListArray &list);
int SearchPh(TNoteType noteType, TNotePtr notePtr, TDataBaseOptions options, const QString &text, TVerseListArray &list);

// Searches the current module. List receives the count, the verses in
// ascending order and then the description of the query's words.
int DoSearch(const QString &text, TVerseListArray &list, bool phrase);
// A query whose first token is "~": every verse of the universe without the rest.
int DoSearchNot(const QString &text, TVerseListArray &list, bool phrase);
bool IsNotSearch(const QString &text);
bool IsNegativeSearch(const QString &text);
// The number of terms (words, wildcard words, numbers) a search of Text
// looks up, its words split by the engine's own rules; operators and gaps
// are not counted. 0 when the query cannot be read.
int QueryTermCount(const QString &text);

// Why the last search failed when the cause is damage the user must hear of
// (a damaged occurrence list of a word or a Strong's number); empty otherwise.
QString LastSearchError();

// The range of verses searched (the search window sets it before searching).
void SetRange(qint32 low, qint32 high);
void ClearRange();

// Hits marked in the verse whose codes were last decoded (Getext).
int CheckTxt();
// Restores the word description saved in a result list; appends it.
void SrchLoad(const QString &caller, const TVerseListArray &list, bool strongsOnly);
void SrchUnld(TVerseListArray &list);

// Word look-up in the current module.
// The word code of Word or of the first word after it; Exact when equal.
qint32 Find(const QString &word, bool &exact);
// The code of the word whose text equals Word, or -1; it reads the words it
// compares from Tokens.Dat, so opening a module reads no more than those.
qint32 FindStoredWord(const QString &word);
// The hot-token code whose text equals Word, or -1.
qint32 HotList(const QString &word);
// Brings a word to the module's stored case.
void FixWord(QString &word);
// Character by character up to the longer length (a missing character counts
// as a blank); "!" in the pattern matches any character. The first
// difference, pattern minus text, or 0.
int WildCompare(const QString &pattern, const QString &text);
// True when Code is passed over in phrases (punctuation and markup).
bool SkipNo(qint32 code, bool strongsGroup);

} // namespace DLLSrch
