#pragma once
// A text window's keyboard and mouse (unit Mdicform): keys reach the window
// before its text box (key preview), which maps them, lets the box move the
// caret and selection, handles the window's own keys (switching windows,
// history, help, closing) and hands the rest to the key routine of its kind.
// A click on the box updates the caption; a double click, Enter, or with the
// main window's DoubleClickFlg off a single click on plain text, follows the
// hypertext at the caret, opens a note or looks the word up.
//
// The window's events are routed here by an event filter on the window and
// on its text box (InstallInputFilter), set up when the window is made.
//
// Keys are virtual-key codes; a key that was used comes back as 0.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QString>

class QObject;
class TMdiChild;

namespace MdicformKeys {

using Services::THook;

// What a double click on a word says when no dictionary is installed.
QString NoDictionaryText();

// ---- Keys
// The window's key-down (its text box's key preview); image windows use
// FormKeyDown directly.
void MwpBoxKeyDown(TMdiChild *Child, int &Key, TShiftState Shift);
void MwpBoxKeyUp(TMdiChild *Child, int &Key, TShiftState Shift);
// The window-level key handler; Sender is a tool button or menu item that
// passes a key, null for the window's own keys.
void FormKeyDown(TMdiChild *Child, QObject *Sender, int &Key, TShiftState Shift);
// One step back through the window's history.
void FormHistory(TMdiChild *Child);

// ---- Mouse on the text box (X, Y in the box's client pixels)
void MWPBoxEnter(TMdiChild *Child);
void MWPBoxExit(TMdiChild *Child);
void MWPBoxMouseDown(TMdiChild *Child, WinSys::TMouseButton Button, TShiftState Shift, int X, int Y);
void MWPBoxMouseMove(TMdiChild *Child, TShiftState Shift, int X, int Y);
void MWPBoxMouseUp(TMdiChild *Child, WinSys::TMouseButton Button, TShiftState Shift, int X, int Y);
// The wheel; true when the box scrolled.
bool FormMouseWheel(TMdiChild *Child, TShiftState Shift, int WheelDelta, int X, int Y);
// A left click at the box's top left: the caret goes to the first verse shown.
void SetCurrentVerseToFirstVerseInWindow(TMdiChild *Child);
// The caption follows the caret.
void TxtBoxClick(TMdiChild *Child);
// True when the double click acted.
bool TxtBox_DblClick(TMdiChild *Child);
bool Vrs_DblClick(TMdiChild *Child);
// Looks the lookup key up as a dictionary entry (then as a "see definition"
// link in the window's module) and shows it; false when nothing was found,
// and when no dictionary is installed it says so and how to add one.
bool LookupWord(TMdiChild *Child, const QString &LookupKey);

// ---- Lookup keys (the keys themselves: Common::ProcessGreekHebrewLookup)
// The verses of the hypertext at the caret of the box, resolved against the
// current Bible version (element 0 the count).
TVerseListArray SelectedFootnoteVerseToList(TMdiChild *Child);

// Routes the window's and its text box's key, mouse and wheel events here.
void InstallInputFilter(TMdiChild *Child);

} // namespace MdicformKeys
