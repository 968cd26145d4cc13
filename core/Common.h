#pragma once
// The common text and list toolkit: substring replacement, case-insensitive
// search and comparison, counting, blank handling, tokens at an offset, line
// breaking and paragraph joining, wildcard comparison, membership tests,
// dictionary-style binary search, dynamic-array helpers and sorting.
//
// Positions are 1-based and 0 means "not found" unless a routine says
// otherwise. Case goes through the program's character tables (UniCode).
// Routines return new values; those that take a list or an array by
// reference change it in place. Open arrays come with their highest index
// (High), as the callers pass them; only indexes 0..High are looked at.
//
// The markup line tests of the same unit are in CommonMarkup.h; the list-box
// sorts in core/ui/CommonListBoxes.h.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Common {

// Replacement --------------------------------------------------------------

// Every occurrence of Old, left to right, not overlapping; S when Old is empty.
QString ReplaceString(const QString &s, const QString &oldText, const QString &newText);
QString ReplaceString(const QString &s, QChar oldCh, QChar newCh);
// The same without regard to case; the replaced parts take New as given.
QString ReplaceStringText(const QString &s, const QString &oldText, const QString &newText);
// ReplaceString, and again with the first letters of Old and New capitalised
// when Old's first letter is lower case; a New of "\n" stands for CR LF.
QString ReplaceStringWithCase(const QString &s, const QString &oldText, const QString &newText);

// Search and comparison ----------------------------------------------------

int PosText(const QString &sub, const QString &s);
// With Offset above 0 only the characters after the first Offset are searched;
// the result counts from the start of S, -1 when absent there.
int PosText(const QString &sub, const QString &s, int offset);
// -1, 0 or +1 without regard to case; a Pattern ending in "*" compares only
// the characters before the star.
int CompareString(const QString &s, const QString &pattern);
// Position of the last Ch, -1 when absent.
int FindLastOccuranceOfCharacter(const QString &s, QChar ch);
// Difference of the first differing codes ("?" matches any character, "*"
// ends the comparison as equal); a position past an end reads as a blank.
int WildStringCompare(const QString &s1, const QString &s2);
int WildStringCompareText(const QString &s1, const QString &s2);
// Pattern with each "?" taken from Source at the same position.
QString WildStringCopy(const QString &pattern, const QString &source);

// Counting -----------------------------------------------------------------

int CountCharacters(const QString &s, QChar ch);
// Non-overlapping occurrences; an empty Sub is reported and counts 0.
int CountStrings(const QString &s, const QString &sub);
int CountStrings(const TStringList &lines, const QString &sub);

// Blanks and small edits -----------------------------------------------------

QString RemoveExcessBlanks(const QString &s);
QString DeleteSpaces(const QString &s);
QString GetEditBoxText(const QString &s);
QString DeleteShortCutKey(const QString &caption);
QString FormatHypens(const QString &s);
QString DeCapitaliseText(const QString &s);

// Tokens and words ---------------------------------------------------------

QString GetTokenAtOffset(const QString &s, int offset);
QString GetLastTokenOnLine(const QString &s);
int GetLastTokenNumberOnLine(const QString &s);
// The lowest control character #1..#31 absent from S, #1 when all occur.
void PlaceHolder(const QString &s, QChar &ch);

// Line breaking and paragraphs -----------------------------------------------

int BufBreak(const QString &text, int width, int maxWidth);
QString BufChop(QString &text, int width, int maxWidth);
void WrapLines(TStringList &lines);
// Text broken at blanks into lines joined by CR LF: each line is cut at the
// last blank within the first Width characters (a place past the end counts
// as a blank), the blank dropped; so a line holds at most Width - 1
// characters, except a single word longer than that, which stays whole.
QString WrapLine(const QString &text, int width);

// Lists and arrays -----------------------------------------------------------

bool IsItemInList(QChar ch, const QList<QChar> &chars, int high);
int IsItemInListIndex(QChar ch, const QList<QChar> &chars, int high);
bool IsItemInList(int n, const QList<int> &items, int high);
bool IsItemInList(const QString &s, const QStringList &items, int high, bool sorted);
int IsItemInListIndex(const QString &s, const QStringList &items, int high, bool sorted);
bool IsItemInListText(const QString &s, const QStringList &items, int high, bool sorted);
int IsItemInListIndexText(const QString &s, const QStringList &items, int high, bool sorted);
bool IsItemInList(const QString &s, const TStringList &list, bool flag);
int IsItemInListIndex(const QString &s, const TStringList &list, bool flag);

int LocateItem(const TStringList &lines, int index);
int LocateString(TNoteType noteType, TNotePtr notePtr, const TStringList &lines, const QString &key);
// A head line as LocateString compares it (lower case, "," and "?" as blanks).
QString LocateStringHead(bool systemDictionary, const QString &line);
bool AddToList(TStringList &lines, const QString &key, const QString &text);

QStringList CopyList(const QStringList &source);
TVerseListArray CopyList(const TVerseListArray &source);
void AssignAltVersion(TAltVersion &dest, const TAltVersion &source);
void ConcatenateVerseList(TVerseListArray &list, const TVerseListArray &add);
void DeleteArrayItem(TAltVersion &items, int index);
void GrowArray(TAltVersion &items, int n);
void Exchange(int &a, int &b);

// Sorting ------------------------------------------------------------------

// Sorts without regard to case; the new index of the line that was at
// ItemIndex (unchanged when not found, for -1 or lists of at most one line).
int SortStrings(TStringList &lines, int itemIndex);
void SortStringArray(QStringList &items);
void SortFileNames(QStringList &items);
QStringList SortArrayOfStrings(const QStringList &items, int high);

} // namespace Common
