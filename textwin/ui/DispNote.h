#pragma once
// A notes-type window (unit DispNote): a lexicon entry, a topic or
// dictionary entry, or a commentary note read from the engine, shown with
// its reading position in the caption; stepping to the next or previous
// item; following a link double-clicked in it; and two memories: each text
// window's history of earlier contents and the program-wide reading
// positions, so that an item opens again where the user left it.
//
// History: a stack of TState entries behind the Escape key and the history
// menu. The window's State list keeps an empty entry in front; the history
// is entries 1..n, oldest first. A notes window keeps 10 entries, a
// search-hit window 50.
//
// Files: DispNote.cpp (history), DispNoteLoad.cpp (loading, caption, keys,
// reading positions), DispNoteLinks.cpp (double-clicked links).
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QString>

class TMdiChild;
class TStringList;

namespace DispNote {

using Services::THook;

// At most this many lines of an item are shown.
constexpr int MaxNoteLines = 8096;
// How many items a step to the next or previous one looks at (a commentary
// looks at every verse).
constexpr int ItemSearchLimit = 250;
constexpr int CommentarySearchLimit = 31102;

// ---- loading and showing an item (DispNoteLoad.cpp)
void DispNote_FormInit(TMdiChild *Child, bool NoSmartMove);
void DispNote_FormLoad(TMdiChild *Child, const QString &Lang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                       bool NoSync);
void DispNote_FormRefresh(TMdiChild *Child);
void DispNote_FormSync(TMdiChild *Child, int VerseNo);
// Caption: the fixed part + " (" + Line + "/" + lines + " " + percent + "%)".
void DispNote_ShowTitle(TMdiChild *Child, int Line);
// Escape, Ctrl+Left/Up (previous item), Ctrl+Right/Down (next item); Page
// Up/Down by chapter or book in a commentary. Virtual-key codes; Key is 0
// when the key was used.
void DispNote_FormKeyDown(TMdiChild *Child, int &Key, bool Ctrl, bool Shift, bool Alt);
void DispNote_TxtBoxClick(TMdiChild *Child);
// An index item ("$Index", "$Library") goes to the dictionary view; true then.
bool DispNote_Dictionary(TMdiChild *Child, const QString &FirstLine);
// The entry from another lexicon module of the type: the first in the
// interface language that has it, else the first that has it.
bool DispNote_GetMissingGreekHebrewEntry(TNoteType NoteType, int NoteNmbr, TStringList &Lines);

// ---- reading positions (DispNoteLoad.cpp)
void WindowPositionSave(TMdiChild *Child);
// The text position of the remembered first visible line; SelStart the
// remembered selection start; both 0 without a record.
int WindowPositionRestore(TMdiChild *Child, int &SelStart);
// Moves the window's text box to its item's remembered position.
void WindowPositionApply(TMdiChild *Child);
void WindowPositionSetToFirstLine(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr);
void ClearWindowPositions();
int WindowPositionCount();

// ---- double-clicked links (DispNoteLinks.cpp)
// Follows the link under the mouse pointer; true when the double click was used.
bool DispNote_TxtBoxDblClick(TMdiChild *Child);
// Follows a link text as a double click on it does.
bool DispNote_FollowLink(TMdiChild *Child, const QString &LinkText);
// Opens a parsed link by its note type (Verses: the list of a cross-reference link).
void DispNote_OpenLink(TMdiChild *Child, const THT &Link, const TVerseListArray &Verses);

constexpr int HistoryLimit = 10;
constexpr int SearchHistoryLimit = 50;

// The number of history entries of a window.
int HistoryCount(const TMdiChild *Child);
// The index (from 1) of the first entry holding the window's current content; -1 when none.
int DispNote_FindItem(TMdiChild *Child);
// Saves the window's current content as the newest entry; an equal newest
// entry is left alone, an equal older one moves to the top. Nothing while a
// THistoryHeld lives.
void DispNote_PushItem(TMdiChild *Child);
// While one lives, no window's history takes an entry: a window made again
// from a saved desktop has its history put back as it was saved, and the
// other windows' following it as it is made is no step of the reader's.
class THistoryHeld {
public:
    THistoryHeld();
    ~THistoryHeld();
    THistoryHeld(const THistoryHeld &) = delete;
    THistoryHeld &operator=(const THistoryHeld &) = delete;
};
bool IsHistoryHeld();
// Takes the newest entry back into the window (kind, verse list, index range,
// search text, caption, alternate versions); the caller gets the item. False
// with Lang cleared when the history is empty.
bool DispNote_PopItem(TMdiChild *Child, QString &Lang, TNoteType &NoteType, TNotePtr &NotePtr, int &NoteNmbr,
                      int &Posn, TNotePtr &VersionId);
// Takes the newest entry back into the window and its item (Escape).
void DispNote_PopItemIntoWindow(TMdiChild *Child);
void DispNote_DeleteItem(TMdiChild *Child, int Index);

} // namespace DispNote
