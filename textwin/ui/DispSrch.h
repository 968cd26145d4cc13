#pragma once
// What is particular to a search-hit window (unit DispSrch): its first load,
// reading one hit with the search words marked, checking hits as the reader
// reaches them, its caption, and taking a hit off the list.
//
// The hit list (VerseList) is counted: element 0 the count, 1..count the
// hits. A list made by the engine's search carries a trailer behind the hits
// (the element after the last hit gives the number of elements that follow
// it); the trailer belongs to the search and moves along when a hit goes.
// SearchPtr is the first hit not yet checked against its text.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QString>

class TMdiChild;

namespace DispSrch {

using Services::THook;

// False when the window is to be closed.
bool DispSrch_FormInit(TMdiChild *Child);
void DispSrch_FormLoad(TMdiChild *Child, int Count);
bool DispSrch_FormLoadVerse(TMdiChild *Child, int ParaNo, int Index);
void DispSrch_Eliminate(TMdiChild *Child, int UpTo);
void DispSrch_FormTitle(TMdiChild *Child, int Key);
// Takes entry Index off a counted list, trailer and all; nothing for an index outside 1..count.
void DispSrch_VLstClr(TVerseListArray &List, int Index);

} // namespace DispSrch
