#pragma once
// What is particular to a cross-reference window (unit DispXref): its first
// load around the verse whose references it lists, reading one listed verse
// of one version, and its caption. The slices are the pane logic's
// (search/SrchXref.h), which calls back here for every listed verse.
//
// A list may begin with version markers: an entry of FirstVersionMarker or
// more stands for version (entry - FirstVersionMarker), in which the verses
// after it are shown.
#include "core/KyvTypes.h"

class TMdiChild;

namespace DispXref {

constexpr int FirstVersionMarker = 31103;

// False when the list is empty (also after its markers are taken off): the
// window is asked to close.
bool DispXref_FormInit(TMdiChild *Child);
bool DispXref_FormLoadVerse(TMdiChild *Child, int ParaNo, int VerseIndex, TNotePtr Version, bool MoreVersions);
void DispXref_FormTitle(TMdiChild *Child, int VerseNo);

} // namespace DispXref
