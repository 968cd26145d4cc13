#pragma once
// The right-click menu of a text window (unit Mdicform): its 42 standard
// items in their fixed order, their captions and shortcuts from the message
// file, and its set-up for the window's kind and module before it opens.
// Which items a role shows and the four submenus are decided by the menu
// builders (poprtnsMenus.h).
//
// Every item performs its command from the table Commands: the routine of
// MdicformCommands.h, MdicformOutput.h, MdicformSwitch.h, AudioReading.h or
// the window's own, under its "MdiCform.…Click" name, which a fault inside
// the command is reported with.
#include "core/HelpIds.h"
#include "core/Services.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class TMdiChild;

// Positions of the standard items in a window's var_popMenu; the message
// lines and the visibility table follow the same order.
namespace PopIndex {
enum : int {
    PopMenuNext = 0,
    PopMenuPrevious = 1,
    PopMenuNote = 2,
    PopMenuContext = 3,
    PopMenuVerseList = 4,
    PopMenuXrefs = 5,
    PopMenuThemes = 6,
    PopMenuCopy = 7,
    PopMenuVrsn = 8,
    PopMenuStrongs = 9,
    PopMenuCopyAppend = 10,
    PopMenuHelp = 11,
    PopMenuFootnotes = 12,
    PopMenuVariants = 13,
    PopMenuUser = 14,
    PopMenuCopyWindow = 15,
    PopMenuPaste = 16,
    PopMenuPrintWindow = 17,
    PopMenuEdit = 18,
    PopMenuWordWrap = 19,
    PopMenuCopyRTF = 20,
    PopMenuRotateCarousel = 21,
    PopMenuAltVrsn = 22,
    PopMenuSearch = 23,
    PopMenuMaximizeRestore = 24,
    PopMenuSyncScroll = 25,
    PopMenuCopyAppendRTF = 26,
    PopMenuReadCurrentVerse = 27,
    PopMenuStartReadingFromCurrentVerse = 28,
    PopMenuPronounceWord = 29,
    PopMenuBookMark = 30,
    PopMenuWordCount = 31,
    PopMenuShowPrimaryVersion = 32,
    PopMenuNextBook = 33,
    PopMenuNextChapter = 34,
    PopMenuPreviousBook = 35,
    PopMenuPreviousChapter = 36,
    PopMenuParagraphMode = 37,
    PopMenuReadContinuously = 38,
    PopMenuWindowList = 39,
    PopMenuAnnotate = 40,
    PopMenuLibrary = 41,
    PopMenuCount = 42,
};
// The image menu's items in var_popImgMenu.
enum : int { PopImgCopy = 0, PopImgPrint = 1, PopImgPrintAsIs = 2, PopImgHelp = 3, PopImgCount = 4 };
} // namespace PopIndex

namespace MdicformPopup {

using Services::THook;
// An item's command: its name and its routine. Sender is the menu item or
// tool button that asked; the main window's own menu calls some commands with
// none (nullptr). Without a window a command does nothing.
struct TItemClick {
    const char *Name;
    void (*Routine)(TMdiChild *Child, QObject *Sender);
    void operator()(TMdiChild *Child, QObject *Sender) const
    {
        if (Child)
            Routine(Child, Sender);
    }
};
// A command of a submenu entry (a note set, version, alternate version or
// history entry); Item is the entry chosen.
struct TEntryClick {
    const char *Name;
    void (*Routine)(TMdiChild *Child, QAction *Item);
    void operator()(TMdiChild *Child, QAction *Item) const
    {
        if (Child && Item)
            Routine(Child, Item);
    }
};

struct TPopMenuCommands {
    TItemClick PopMenuNextClick;
    TItemClick PopMenuPreviousClick;
    TItemClick PopMenuContextClick;
    TItemClick PopMenuVerseListClick;
    TItemClick PopMenuXrefsClick;
    TItemClick PopMenuThemesClick;
    TItemClick PopMenuCopyClick;
    TItemClick PopMenuStrongsClick;
    TItemClick PopMenuCopyAppendClick;
    TItemClick PopMenuHelpClick;
    TItemClick PopMenuFootnotesClick;
    TItemClick PopMenuVariantsClick;
    TItemClick PopMenuUserClick;
    TItemClick PopMenuCopyWindowClick;
    // Paste offers nothing in a read-only window: its command does nothing.
    TItemClick PopMenuPasteClick;
    TItemClick PopMenuPrintWindowClick;
    TItemClick PopMenuEditClick;
    TItemClick PopMenuWordWrapClick;
    TItemClick PopMenuCopyRTFClick;
    TItemClick PopMenuRotateCarouselClick;
    TItemClick PopMenuSearchClick;
    TItemClick PopMenuMaximizeRestoreClick;
    TItemClick PopMenuSyncScrollClick;
    TItemClick PopMenuCopyAppendRTFClick;
    TItemClick PopMenuReadCurrentVerseClick;
    TItemClick PopMenuStartReadingFromCurrentVerseClick;
    TItemClick PopMenuPronounceWordClick;
    TItemClick PopMenuBookMarkClick;
    TItemClick PopMenuWordCountClick;
    TItemClick PopMenuShowPrimaryVersionClick;
    TItemClick PopMenuNextBookClick;
    TItemClick PopMenuNextChapterClick;
    TItemClick PopMenuPreviousBookClick;
    TItemClick PopMenuPreviousChapterClick;
    TItemClick PopMenuParagraphModeClick;
    TItemClick PopMenuReadContinuouslyClick;
    TItemClick PopMenuAnnotateClick;
    TItemClick PopMenuLibraryClick;
    // "Save Window RTF Text" (not among the 42).
    TItemClick PopMenuSaveRTFTextClick;
    // The image menu.
    TItemClick PopImgCopyClick;
    TItemClick PopImgPrintClick;
    TItemClick PopImgPrintAsIsClick;
    TItemClick PopImgHelpClick;
    // Entries of the four submenus: switch note set, version or alternate
    // version, or go back to a history entry.
    TEntryClick PopMenuNoteClick;
    TEntryClick PopMenuVrsnClick;
    TEntryClick PopMenuAltVrsnClick;
    TEntryClick PopMenuWindowListClick;

    // The command of standard item Index (0..41); null for the four items
    // that open a submenu (their entries carry the commands).
    TItemClick *Item(int Index);
    // The command of image item Index (0..3).
    TItemClick &ImageItem(int Index);
    TPopMenuCommands();
};
extern TPopMenuCommands Commands;

// Builds the window's Popup and PopImg menus with every item, fills
// var_popMenu and var_popImgMenu, captions them from messages 315 and 316 and
// connects each to its command. Called once while the window is created.
void PopMenuCreate(TMdiChild *Child);
// Caption and shortcut of Item from one message line: "Copy =&C" gives the
// caption "Copy" and the shortcut C without modifier; a line without " =&"
// is the caption.
void PopMenuSetShortCut(QAction *Item, const QString &Line);
// The fixed shortcut of standard item Index, empty for most items.
QKeySequence PopMenuFixedShortCut(int Index);
// The item's name ("PopMenuNext"), for reports.
QString PopMenuItemName(int Index);

// Makes the menu fit the window's kind and module.
void PopMenuSetup(TMdiChild *Child);
// The menu is about to open.
void PopupPopup(TMdiChild *Child);
// The advanced items follow the main window's power-user switch.
void PopMenuSetPowerUserOptions(TMdiChild *Child);
void PopMenuSet(QAction *Item);
// True while no audio is read.
bool IsPopupAllowed(const TMdiChild *Child);
// Attaches (true) or detaches (false) the menu's set-up as it opens; a
// reading detaches it, so the menu keeps the items it had.
void PopupEnableDisable(TMdiChild *Child, bool EnableFlg);
// Gives "Clipboard Copy" and "Clipboard Append" the commands of the
// rich-text items and hides those.
void InitialClipboardFunctions(TMdiChild *Child);

// Items shown without a command, each named once per run in the start-up
// log (and, in developer mode, once in a message); the names reported so far.
QStringList MissingHandlers(TMdiChild *Child);
const QStringList &ReportedMissingHandlers();
void ForgetReportedMissingHandlers();

} // namespace MdicformPopup
