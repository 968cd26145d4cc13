#pragma once
// Each text window's history of earlier contents (unit DispNote): a stack of
// TState entries behind the Escape key and the history menu. The window's
// State list keeps an empty entry in front; the history is entries 1..n,
// oldest first. A notes window keeps 10 entries, a search-hit window 50.
#include "core/KyvTypes.h"

#include <QString>

class TMdiChild;

namespace DispNote {

constexpr int HistoryLimit = 10;
constexpr int SearchHistoryLimit = 50;

// The number of history entries of a window.
int HistoryCount(const TMdiChild *Child);
// The index (from 1) of the first entry holding the window's current content; -1 when none.
int DispNote_FindItem(TMdiChild *Child);
// Saves the window's current content as the newest entry; an equal newest
// entry is left alone, an equal older one moves to the top.
void DispNote_PushItem(TMdiChild *Child);
// Takes the newest entry back into the window (kind, verse list, index range,
// search text, caption, alternate versions); the caller gets the item. False
// with Lang cleared when the history is empty.
bool DispNote_PopItem(TMdiChild *Child, QString &Lang, TNoteType &NoteType, TNotePtr &NotePtr, int &NoteNmbr,
                      int &Posn, TNotePtr &VersionId);
// Takes the newest entry back into the window and its item (Escape).
void DispNote_PopItemIntoWindow(TMdiChild *Child);
void DispNote_DeleteItem(TMdiChild *Child, int Index);

} // namespace DispNote
