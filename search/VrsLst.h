#pragma once
// The sort routines of verse lists (unit VrsLst): the verse-list editor sorts
// and dedupes the user verse list with them, and other tools their lists.
// Element 0 of a list is its count; only the counted elements are sorted.
#include "core/KyvTypes.h"

namespace VrsLst {

// Elements 1..count in ascending order (a Shell sort, gaps halved from
// count / 2).
void SSort(TVerseListArray &List);
// Of each run of equal elements the first is kept (a sorted list ends with
// every verse once); the count and the list's length follow.
void SSortDelete(TVerseListArray &List);

} // namespace VrsLst
