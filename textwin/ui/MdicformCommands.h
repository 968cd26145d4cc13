#pragma once
// The commands of a text window's pop-up menu and tool bar (unit Mdicform):
// moving through the text, the window's history, the display options,
// context, cross references, themes, the user's notes, library, help,
// bookmarks, the notes editor, annotation, searching the window, word count
// and the user verse list.
//
// Each command is a free routine over the window. Sender is the menu item or
// tool button that ran it, or null when the main window's own menu (or the
// window itself, as FormSync does for Xrefs) runs it: several commands behave
// differently without a sender. The menu's items carry their names as
// object names ("PopMenuStrongs", ...); the commands read an item's visible
// state and set its check mark through that name, and act as for a visible,
// unchecked item when the window has no such item.
//
// What the commands call of units built elsewhere are the named hooks below:
// each stand-in does what a window can live with until its owner installs
// the real routine.
#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/VirtualKeys.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QString>

class QAction;
class QObject;
class TMdiChild;

namespace MdicformCommands {

using Services::THook;

// The help topic of the window's kind.
Msgs::THelpIds PopMenuHelpId(const TMdiChild *Child);

// ---- Moving (through the window's key handler, as the items' shortcuts do)
// Performs a key as an item's shortcut: mapped for the window's kind and
// given to the window's key handler.
void PopMenuShortCutExec(TMdiChild *Child, QObject *Sender, int Key, TShiftState Shift);
void PopMenuNextClick(TMdiChild *Child, QObject *Sender);
void PopMenuPreviousClick(TMdiChild *Child, QObject *Sender);
void PopMenuNextBookClick(TMdiChild *Child, QObject *Sender);
void PopMenuNextChapterClick(TMdiChild *Child, QObject *Sender);
void PopMenuPreviousBookClick(TMdiChild *Child, QObject *Sender);
void PopMenuPreviousChapterClick(TMdiChild *Child, QObject *Sender);

// ---- History: Tag is the chosen entry's index in the window's State.
void PopMenuWindowListClick(TMdiChild *Child, int Tag);

// ---- Display options
void PopMenuStrongsClick(TMdiChild *Child, QObject *Sender);
void PopMenuFootnotesClick(TMdiChild *Child, QObject *Sender);
void PopMenuVariantsClick(TMdiChild *Child, QObject *Sender);
void PopMenuParagraphModeClick(TMdiChild *Child, QObject *Sender);
void PopMenuWordWrapClick(TMdiChild *Child, QObject *Sender);

// ---- Lookups
void PopMenuContextClick(TMdiChild *Child, QObject *Sender);
void PopMenuXrefsClick(TMdiChild *Child, QObject *Sender);
void PopMenuThemesClick(TMdiChild *Child, QObject *Sender);
void PopMenuUserClick(TMdiChild *Child, QObject *Sender);
void PopMenuLibraryClick(TMdiChild *Child, QObject *Sender);
void PopMenuHelpClick(TMdiChild *Child, QObject *Sender);

// ---- Notes, bookmarks and the window's text
void PopMenuBookMarkClick(TMdiChild *Child, QObject *Sender);
void PopMenuEditClick(TMdiChild *Child, QObject *Sender);
void PopMenuAnnotateClick(TMdiChild *Child, QObject *Sender);
void PopMenuSearchClick(TMdiChild *Child, QObject *Sender);
void PopMenuWordCountClick(TMdiChild *Child, QObject *Sender);
void PopMenuVerseListClick(TMdiChild *Child, QObject *Sender);

// The pop-up item of the window named Name (an object name), or null.
QAction *PopMenuItem(const TMdiChild *Child, const QString &Name);

} // namespace MdicformCommands
