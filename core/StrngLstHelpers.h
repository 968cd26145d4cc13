#pragma once
// The small operations of the unit StrngLst that the program applies to
// lists of lines everywhere: growing, copying, comparing, searching, sorting
// with a check, removing duplicates and blank or comment lines, cleaning note
// text, and converting between lists and arrays. The registry and the line
// files of the same unit are in StrngLst.h and StrngLstFiles.h.
//
// Two orders: code-unit order (StringCompare: unsigned 16-bit code units, a
// missing character counting as 0) and case-folded order (StringCompareText:
// both sides through UniCode::ToLower first).
#include "platform/StringList.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace StrngLst {

// Shows the sort progress text (a status line); empty when nobody watches.
using TSortStatus = std::function<void(const QString &text)>;

void GrowStringList(TStringList &list);
void AddStringToHugeStringList(TStringList &list, const QString &s);
void AppendStringToStringList(const QString &text, TStringList &strings);
void CopyStrings(const TStringList &source, TStringList &dest);
bool CompareStrings(const TStringList &a, const TStringList &b);
void TStringListInsertStrings(const TStringList &source, TStringList &dest, int index);
int FindLineInStringList(const QString &s, const TStringList &strings);
bool IsItemInStringList(const QString &s, const TStringList &list);
QString GetLineInStringList(const TStringList &strings, int index);
// 2 x Count + the characters of all lines: the size of the text with CR LF.
int LengthOf(const TStringList &strings);
void FormatNewLines(TStringList &list);
void DeleteBlankLines(TStringList &list);
void DeleteIgnoreLines(TStringList &strings);
void ToStringDynArray(const TStringList &list, QStringList &items);
// New registered lists tagged "StrngLst.ToStringList:Result"; the caller
// frees them through the registry.
TStringList *ToStringList(const QStringList &items, int high);
TStringList *ToStringList(const QStringList &items);

int StringCompare(const QString &a, const QString &b);
int StringCompareText(const QString &a, const QString &b);
int SortCompare(const TStringList &list, int i, int j);
int SortCompareText(const TStringList &list, int i, int j);
// The first index i >= 1 whose line sorts before line i - 1; -1 when in order.
int IsSortRequired(const TStringList &strings);
int IsSortTextRequired(const TStringList &strings);
bool SortAndCheckStringList(TStringList &list, const TSortStatus &status = {}, const QString &caption = {});
bool SortAndCheckStringListText(TStringList &list, const TSortStatus &status = {}, const QString &caption = {});

bool DeleteDuplicates(TStringList &list);
bool DeleteDuplicatesText(TStringList &list);
bool DeleteDuplicatesTextAndSort(TStringList &list);

// Clean-up of one note's lines; true when the text kept its length.
bool DeleteExtraneousLines(TStringList &strings);
// Cleans every note of a note file and writes it back (keeping its date and
// time) when a note changed; true when every note came back unchanged. An
// empty file is deleted, and its folder with it when that is left empty.
bool DeleteExtraneousLinesInNotes(const QString &fileName);

} // namespace StrngLst
