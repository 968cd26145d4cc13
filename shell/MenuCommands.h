#pragma once
// The identity of every main-window command (TMenuItems 1..CommandCount):
// the menu item that carries it, the help topic the item is checked against,
// the form it opens, and the caption entries of the message file that name
// it. The same numbers name the commands of tool-bar buttons, function keys
// and desktop files.
//
// Name rule: a command's item is its name without "mi" (miViewPassage is
// ViewPassage); the exceptions keep the spelling their items always had
// (ViewDevotional, OptionsFootNotes, ...). What a command does is the
// handler its owner sets with ShellCommands::Handler(Id).
#include "core/HelpIds.h"
#include "core/KyvTypes.h"

#include <QString>

namespace MenuCommands {

// The last command's id: the commands run up to the button values of
// TMenuItems, and the command table (MenuCommands.cpp) ends with its row.
constexpr int CommandCount = miHypertext - 1;

// The menu item's name of command Id (1..CommandCount); empty for the
// reserved ids and out of range.
QString ItemName(int Id);
// The command of an item name; miUndefined when no command has it.
TMenuItems CommandOfItem(const QString &Name);
// The help topic of the command's item; HelpContents for none.
Msgs::THelpIds HelpTopic(int Id);
// True for items that only open a sub-menu (no click handler).
bool IsSubMenuOnly(int Id);
// The top menus (mnuFile .. mnuHelp) and mnuSearch.
bool IsTopMenuName(const QString &Name);
// The commands of the check pass: every command of the table but the
// grammar symbols and the videos (the reserved ids have no row).
bool IsCheckedCommand(int Id);
// The class name of the form command Id opens; empty when it opens none.
QString FormClass(int Id);
// The items that may share the help topic of an earlier item.
bool MayShareHelp(const QString &Name);

// One line of the caption message: the caption, and the short display title
// after the first "$" (HasTitle false when the line has none).
struct TCaptionEntry {
    QString Caption;
    QString DisplayTitle;
    bool HasTitle = false;
};
TCaptionEntry ParseCaptionEntry(const QString &Line);

} // namespace MenuCommands
