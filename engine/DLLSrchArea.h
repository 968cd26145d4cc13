#pragma once
// The search engine's view of the list area: lists (a count, then ascending
// entries; a count of -1 marks a list not loaded yet) from index 0 upward,
// word nodes of 8 values from the top down. Shared by the DLLSrch files only.
#include "core/KyvTypes.h"
#include "engine/DLLInit.h"

#include <QString>

namespace DLLSrch::Area {

// The most entries one verse list may hold (ListXref refuses more).
constexpr int ListLimit = TVerseListSize - 1;   // 62204
constexpr int NodeSize = 8;
constexpr qint32 NodeMarker = 123456789;
constexpr qint32 Unloaded = -1;
constexpr qint32 FreshValue = 0x7F7F;

// Node fields, as offsets from the node's index.
enum TNodeField : int { wlink = 0, wcodeLow = 1, wcodeHigh = 2, wkey = 3, wattrib = 4, woffset = 5, wcount = 6,
                        wmarker = 7 };

// List results of the loaders and primitives.
enum TListError : int {
    leNone = 0,
    leNotFound = 1,
    leNoListRoom = 2,
    leNoNodeRoom = 3,
    leNotStrongs = 4,
    leBadVerse = 5,
    leTooMany = 6,
};

inline qint32 *Data() { return DLLInit::ListArea->data(); }
inline qint32 &At(int i) { return (*DLLInit::ListArea)[size_t(i)]; }

// The highest index of the area (62204 at least; more for a module of many
// words, see SearchAreaSize).
inline int Top() { return int(DLLInit::ListArea->size()) - 1; }
// The area a search of a module of Words words and Verses verses needs so
// that any term fits: the left operand and the current list (at most every
// verse each) and a node for every word a wildcard can match.
int SearchAreaSize(qint64 words, qint64 verses);

// The n-th node (from 1) lies at Top - 8n.
inline int NodeIndex(int n) { return Top() - NodeSize * n; }
inline qint32 &Field(int node, TNodeField field) { return At(node + field); }

// The walk's positions in the area (indexes; 0 or -1 for none).
struct TWalk {
    int list = 0;          // the current list
    int left = -1;         // the left operand, -1 when none
    int head = 0;          // the query's first node, 0 when none
    int q = 0;             // the node being filled, 0 when none
    int groupHead = 0;     // the first node of the group being read
    int groupWords = 0;    // terms of the group being read
    bool groupJoined = false;   // the group holds a hyphenated word
};
extern TWalk Walk;

// Where the nodes begin: lists must end below it.
inline int NodeFloor() { return Top() - NodeSize * DLLInit::Search.listcnt; }
inline int Count(int list) { return At(list); }
// One past the list's last entry.
inline int End(int list) { return list + 1 + qMax(Count(list), 0); }
// Keeps the program-wide record's room figure in step with the walk.
void UpdateMaxList();

// ---- primitives (DLLSrchLists.cpp)
void ListAnd(int a, int b);
void ListClr(int a);
void ListNot(int a, int b);
void ListPurg(int a);
bool ListOr(int a, int b);
void ListPrxa(int a, int b, int span);
bool ListPrx(int a, int b, int span);
void ListRang(int list, qint32 low, qint32 high);
void ListDel(int list, int position);
// Decodes Length bytes of an occurrence list into the list at Dst.
int ListXref(int dst, const quint8 *bytes, int length);
// Reads and decodes the list of Length bytes at Offset of Xref.Dat into a new
// list after the current one (or into it when it is not loaded); returns the
// new list's index, or -1 with Error set.
int ListLoad(qint32 offset, int length, int &error);
// Reads and decodes the list at Offset of Xref.Dat beside the area and joins
// it to the current list (which must be loaded): united with it, or, when
// not Unite, its common entries marked as ListAnd does. A TListError.
int ListJoinLoaded(qint32 offset, int length, bool unite);
int ListOpr(TOperator op, int span);

// ---- the text check (DLLSrchMarks.cpp)
void DoPhrase(int firstNode);

// ---- words (DLLSrchWords.cpp)
// The text of word index I (code I + 257) as ReadFil gives it, through a
// cache of the current module's words.
const QString &WordText(int index);
int WordCount();

// ---- the query (DLLSrchQuery.cpp)
// "&|~@": a token that begins with one of them is an operator.
const QString &OperatorCharacters();
// The token that stands between the parts of a hyphenated word: the term
// after it must follow the term before it in the text.
const QString &JoinToken();
// True when Token holds a letter, a digit or "?" (one letter of a word):
// not only "*" and gaps, which stand for words beside a word.
bool HoldsWord(const QString &token);
// Set on a term's key (wkey) when the term is joined to the one before it.
constexpr qint32 JoinedKey = qint32(1) << 30;
// The query's terms and operators ("@" with its span, "…" for a gap); empty
// with Error set when the query cannot be read as a user plainly means it.
QStringList SplitQuery(const QString &text, QString &error);

// ---- the walk (DLLSrch.cpp)
// Damage found while loading a list, reported to the user with the search.
void NoteDamage(const QString &what);

} // namespace DLLSrch::Area
