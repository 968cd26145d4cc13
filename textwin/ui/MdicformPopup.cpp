/*
 * Builds the pop-up menus of a text window and fits the standard one to what the window shows each
 * time it opens. PopMenuCreate comes first: it makes the items, captions them from the message
 * file, makes the picture menu and installs the event filter that opens either menu. Items that
 * perform a command carry a code in a property, and a click looks that code up in the shared
 * Commands table and runs the entry under the window's GuardedHandler. Opening the standard menu
 * runs PopupPopup, which has PopMenuSetup decide visibility and enabling, with Queries answering
 * what the menu cannot know itself, and then settles the clipboard items.
 */
#include "textwin/ui/MdicformPopup.h"

#include "core/CommonNoteSets.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/VirtualKeys.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "core/ui/RyMenus.h"
#include "engine/BibleFil.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/AudioReading.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/MdicformOutput.h"
#include "textwin/ui/MdicformSwitch.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/poprtnsMenus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QToolButton>

#include <array>

namespace MdicformPopup {

// One table serves the menus of all windows. Items keep a code and not a pointer into the table,
// so a changed entry takes effect at the next click, even in menus that already exist.
TPopMenuCommands Commands;
TPopMenuQueries Queries;

namespace {

// One standard item as the form declares it.
struct TItemDesign {
    // Becomes the action's object name, which is the name MissingHandlers reports for an item
    // without a command.
    const char *Name;
    // Shown only until CaptionStandardItems puts the message file's line in its place.
    const char *FormCaption;
    // NoKey leaves the shortcut to the message file; any other value replaces whatever key that
    // file gives.
    QKeyCombination FixedShortCut;
    // Read only for items that perform a command; MakeItem ignores it for those that open a
    // submenu.
    bool Checkable;
};

// A named empty value, so that PopMenuFixedShortCut can tell "no fixed key" from a real one by
// comparison.
constexpr QKeyCombination NoKey{};

// In var_popMenu order (PopIndex).
const std::array<TItemDesign, PopIndex::PopMenuCount> ItemDesigns{{
    {"PopMenuNext", "Next*", Qt::CTRL | Qt::Key_Right, false},
    {"PopMenuPrevious", "Previous*", Qt::CTRL | Qt::Key_Left, false},
    {"PopMenuNote", "Select Note*", NoKey, false},
    {"PopMenuContext", "Context*", NoKey, false},
    {"PopMenuVerseList", "VerseList*", NoKey, false},
    {"PopMenuXrefs", "Xrefs*", NoKey, false},
    {"PopMenuThemes", "Themes*", NoKey, false},
    {"PopMenuCopy", "Clipboard Copy*", NoKey, false},
    {"PopMenuVrsn", "Version*", NoKey, false},
    {"PopMenuStrongs", "Strongs*", NoKey, true},
    {"PopMenuCopyAppend", "Clipboard Append*", NoKey, false},
    {"PopMenuHelp", "Help*", QKeyCombination(Qt::Key_F1), false},
    {"PopMenuFootnotes", "Footnotes*", NoKey, true},
    {"PopMenuVariants", "Variants*", NoKey, true},
    {"PopMenuUser", "User Note*", NoKey, false},
    {"PopMenuCopyWindow", "Copy Window to Clipboard*", NoKey, false},
    {"PopMenuPaste", "Paste from Clipboard* ", Qt::CTRL | Qt::Key_V, false},
    {"PopMenuPrintWindow", "Print Window*", NoKey, false},
    {"PopMenuEdit", "Edit Note*", NoKey, false},
    {"PopMenuWordWrap", "Word Wrap*", NoKey, true},
    {"PopMenuCopyRTF", "Copy to Clipborad (RTF)", NoKey, false},
    {"PopMenuRotateCarousel", "Rotate Carousel*", NoKey, false},
    {"PopMenuAltVrsn", "Alternate Version*", NoKey, false},
    {"PopMenuSearch", "Note Search*", NoKey, false},
    {"PopMenuMaximizeRestore", "Maximize/Restore*", Qt::CTRL | Qt::Key_R, false},
    {"PopMenuSyncScroll", "Sync Scrolling", NoKey, true},
    {"PopMenuCopyAppendRTF", "Append to Clipboard (RTF)*", NoKey, false},
    {"PopMenuReadCurrentVerse", "Read Current Verse*", NoKey, false},
    {"PopMenuStartReadingFromCurrentVerse", "Start Reading from Current Verse*", NoKey, false},
    {"PopMenuPronounceWord", "Pronounce Word*", NoKey, false},
    {"PopMenuBookMark", "BookMark*", NoKey, false},
    {"PopMenuWordCount", "Word Count*", NoKey, false},
    {"PopMenuShowPrimaryVersion", "Show Primary Version Only*", NoKey, false},
    {"PopMenuNextBook", "Next Book*", Qt::ALT | Qt::Key_PageDown, false},
    {"PopMenuNextChapter", "Next Chapter*", Qt::CTRL | Qt::Key_PageDown, false},
    {"PopMenuPreviousBook", "Previous Book*", Qt::ALT | Qt::Key_PageUp, false},
    {"PopMenuPreviousChapter", "Previous Chapter*", Qt::CTRL | Qt::Key_PageUp, false},
    {"PopMenuParagraphMode", "Paragraph Mode*", NoKey, true},
    {"PopMenuReadContinuously", "Read Continuously*", NoKey, false},
    {"PopMenuWindowList", "Window List*", NoKey, false},
    {"PopMenuAnnotate", "Annotate Bible Text*", NoKey, false},
    {"PopMenuLibrary", "Library*", NoKey, false},
}};

// In PopIndex image order, because the loop in MakeImageMenu uses one index for the caption, the
// command code and the place in var_popImgMenu.
const std::array<const char *, PopIndex::PopImgCount> ImageCaptions{
    {"Copy to Clipboard*", "Print*", "Print As Is*", "Help*"}};

// Entries of the form order that are not standard items.
enum : int {
    // These values are negative because they share FormOrder with the PopIndex values, which start
    // at 0; the switch in PopMenuCreate tells the two apart by value alone.
    SepPlain = -1,
    SepNotesBar = -2,
    SepN1 = -3,
    SepN2 = -4,
    SepN3 = -5,
    SepN4 = -6,
    SaveRTFText = -7,
};

// The items as the form lists them, top to bottom.
constexpr std::array FormOrder{
    int(PopIndex::PopMenuWindowList), int(PopIndex::PopMenuNote), int(PopIndex::PopMenuLibrary),
    int(PopIndex::PopMenuNext), int(PopIndex::PopMenuPrevious), int(SepPlain), int(PopIndex::PopMenuBookMark),
    int(PopIndex::PopMenuUser), int(PopIndex::PopMenuEdit), int(PopIndex::PopMenuAnnotate),
    int(PopIndex::PopMenuParagraphMode), int(PopIndex::PopMenuWordWrap), int(PopIndex::PopMenuSearch),
    int(PopIndex::PopMenuWordCount), int(SepNotesBar), int(PopIndex::PopMenuVrsn), int(PopIndex::PopMenuAltVrsn),
    int(PopIndex::PopMenuShowPrimaryVersion), int(PopIndex::PopMenuContext), int(PopIndex::PopMenuVerseList),
    int(PopIndex::PopMenuXrefs), int(PopIndex::PopMenuThemes), int(PopIndex::PopMenuStrongs),
    int(PopIndex::PopMenuFootnotes), int(PopIndex::PopMenuVariants), int(SepN1),
    int(PopIndex::PopMenuReadCurrentVerse), int(PopIndex::PopMenuStartReadingFromCurrentVerse),
    int(PopIndex::PopMenuReadContinuously), int(PopIndex::PopMenuPronounceWord), int(SepN2),
    int(PopIndex::PopMenuCopy), int(PopIndex::PopMenuCopyAppend), int(PopIndex::PopMenuCopyRTF),
    int(PopIndex::PopMenuCopyAppendRTF), int(PopIndex::PopMenuCopyWindow), int(PopIndex::PopMenuPaste), int(SepN3),
    int(PopIndex::PopMenuRotateCarousel), int(PopIndex::PopMenuPrintWindow), int(PopIndex::PopMenuMaximizeRestore),
    int(PopIndex::PopMenuSyncScroll), int(SaveRTFText), int(PopIndex::PopMenuHelp), int(SepN4),
    int(PopIndex::PopMenuNextChapter), int(PopIndex::PopMenuPreviousChapter), int(PopIndex::PopMenuNextBook),
    int(PopIndex::PopMenuPreviousBook)};
// The 7 are the six separators and the Save RTF item: 42 standard items make 49 entries. An item
// added to PopIndex but not listed in FormOrder stops the build here, where otherwise its slot in
// var_popMenu would stay null.
static_assert(FormOrder.size() == PopIndex::PopMenuCount + 7, "every item and separator once");

// These four get a QMenu in MakeItem and no command of their own, so they must be the same four
// that have a null entry in TPopMenuCommands::Item. The commands belong to the entries inside each
// submenu.
bool OpensSubmenu(int index)
{
    return index == PopIndex::PopMenuNote || index == PopIndex::PopMenuVrsn || index == PopIndex::PopMenuAltVrsn ||
           index == PopIndex::PopMenuWindowList;
}

// The property an item carries naming the command it performs: a standard
// item's index, an image item as ImageCommand + its index, SaveRTFCommand.
const char *const CommandProperty = "kyvPopCommand";
// The bases keep the three ranges of codes apart: standard items count from 0, image item 1 is
// 513, and 1024 is the Save RTF item. The number of standard items must stay below 512.
constexpr int ImageCommand = 512;
constexpr int SaveRTFCommand = 1024;

// Turns a code back into its table entry. For example 513 lies in the image range and gives
// ImageItem(1), the print command. A code in a gap between the ranges gives null, and so does a
// standard index whose item opens a submenu.
TItemClick *CommandOf(int code)
{
    if (code >= 0 && code < PopIndex::PopMenuCount)
        return Commands.Item(code);
    if (code >= ImageCommand && code < ImageCommand + PopIndex::PopImgCount)
        return &Commands.ImageItem(code - ImageCommand);
    if (code == SaveRTFCommand)
        return &Commands.PopMenuSaveRTFTextClick;
    return nullptr;
}

bool HasCommand(const QAction *item)
{
    // An item without the property yields an invalid variant, which toInt reads as 0 with ok
    // false. Without the ok test such an item would seem to hold code 0, which is the command of
    // Next.
    bool ok = false;
    const int code = item->property(CommandProperty).toInt(&ok);
    return ok && CommandOf(code);
}

// Qt turns a checkable item's mark over before it reports the click; the
// commands decide the mark themselves (some invert it, some set it from the
// window's options), so the mark they find is the one the user saw.
void Perform(TMdiChild *child, QAction *item)
{
    if (item->isCheckable()) {
        // Undoing Qt's change would itself send toggled and changed signals; the blocker holds
        // them back for this one call and ends with the block, so whatever the command does to the
        // mark is signalled as usual.
        const QSignalBlocker block(item);
        item->setChecked(!item->isChecked());
    }
    bool ok = false;
    // The code is read at the click and not when the item was connected, which is what lets
    // InitialClipboardFunctions redirect an item by changing its property alone.
    TItemClick *command = CommandOf(item->property(CommandProperty).toInt(&ok));
    if (!ok || !command)
        return;
    // The lambda refers to this function's own variables, so it is valid only while this call is
    // still running.
    child->GuardedHandler(QString::fromLatin1(command->Name), [&] { (*command)(child, item); });
}

// The window is the context object of the connection, so Qt drops the connection when the window
// is destroyed and no click can reach a deleted window.
void Connect(TMdiChild *child, QAction *item, int code)
{
    item->setProperty(CommandProperty, code);
    QObject::connect(item, &QAction::triggered, child, [child, item] { Perform(child, item); });
}

// Sets both states together, because the set-up steps read isEnabled as the answer left by earlier
// steps: an item that was hidden but still enabled would count as available in PopMenuSet,
// SetupEditNote and SetupUserNote. A disabled action's shortcut does not fire either. Null is
// ignored.
void Show(QAction *item, bool value)
{
    if (!item)
        return;
    item->setVisible(value);
    item->setEnabled(value);
}

// Gives null for an index outside the list. The set-up steps use the result unchecked, relying on
// PopMenuSetup having compared the list's size first and on PopMenuCreate having filled each slot.
QAction *At(TMdiChild *child, int index) { return child->var_popMenu.value(index); }

// Names reported so far, for the whole program and not for one window, so that a missing command
// is announced once however many windows and openings meet it.
QSet<QString> &ReportedSet()
{
    static QSet<QString> set;
    return set;
}

// The same names as the set, kept in the order in which they were reported.
QStringList &ReportedList()
{
    static QStringList list;
    return list;
}

} // namespace

// ------------------------------------------------------------------ commands

TPopMenuCommands::TPopMenuCommands()
    : PopMenuNextClick{"MdiCform.PopMenuNextClick", &MdicformCommands::PopMenuNextClick},
      PopMenuPreviousClick{"MdiCform.PopMenuPreviousClick", &MdicformCommands::PopMenuPreviousClick},
      PopMenuContextClick{"MdiCform.PopMenuContextClick", &MdicformCommands::PopMenuContextClick},
      PopMenuVerseListClick{"MdiCform.PopMenuVerseListClick", &MdicformCommands::PopMenuVerseListClick},
      PopMenuXrefsClick{"MdiCform.PopMenuXrefsClick", &MdicformCommands::PopMenuXrefsClick},
      PopMenuThemesClick{"MdiCform.PopMenuThemesClick", &MdicformCommands::PopMenuThemesClick},
      // "Clipboard Copy" and "Clipboard Append" run the rich-text commands.
      PopMenuCopyClick{"MdiCform.PopMenuCopyClick", &MdicformOutput::PopMenuCopyRTFClick},
      PopMenuStrongsClick{"MdiCform.PopMenuStrongsClick", &MdicformCommands::PopMenuStrongsClick},
      PopMenuCopyAppendClick{"MdiCform.PopMenuCopyAppendClick", &MdicformOutput::PopMenuCopyAppendRTFClick},
      PopMenuHelpClick{"MdiCform.PopMenuHelpClick", &MdicformCommands::PopMenuHelpClick},
      PopMenuFootnotesClick{"MdiCform.PopMenuFootnotesClick", &MdicformCommands::PopMenuFootnotesClick},
      PopMenuVariantsClick{"MdiCform.PopMenuVariantsClick", &MdicformCommands::PopMenuVariantsClick},
      PopMenuUserClick{"MdiCform.PopMenuUserClick", &MdicformCommands::PopMenuUserClick},
      PopMenuCopyWindowClick{"MdiCform.PopMenuCopyWindowClick", &MdicformOutput::PopMenuCopyWindowClick},
      PopMenuPasteClick{"MdiCform.PopMenuPasteClick", &MdicformOutput::PopMenuPasteClick},
      PopMenuPrintWindowClick{"MdiCform.PopMenuPrintWindowClick", &MdicformOutput::PopMenuPrintWindowClick},
      PopMenuEditClick{"MdiCform.PopMenuEditClick", &MdicformCommands::PopMenuEditClick},
      PopMenuWordWrapClick{"MdiCform.PopMenuWordWrapClick", &MdicformCommands::PopMenuWordWrapClick},
      PopMenuCopyRTFClick{"MdiCform.PopMenuCopyRTFClick", &MdicformOutput::PopMenuCopyRTFClick},
      PopMenuRotateCarouselClick{"MdiCform.PopMenuRotateCarouselClick",
                                 [](TMdiChild *child, QObject *) {
                                     MdicformSwitch::PopMenuRotateCarouselClick(child);
                                 }},
      PopMenuSearchClick{"MdiCform.PopMenuSearchClick", &MdicformCommands::PopMenuSearchClick},
      PopMenuMaximizeRestoreClick{"MdiCform.PopMenuMaximizeRestoreClick",
                                  [](TMdiChild *child, QObject *) {
                                      MdicformLayout::PopMenuMaximizeRestoreClick(child);
                                  }},
      PopMenuSyncScrollClick{"MdiCform.PopMenuSyncScrollClick",
                             [](TMdiChild *child, QObject *) {
                                 child->PopMenuSyncScrollClick();
                             }},
      PopMenuCopyAppendRTFClick{"MdiCform.PopMenuCopyAppendRTFClick", &MdicformOutput::PopMenuCopyAppendRTFClick},
      PopMenuReadCurrentVerseClick{"MdiCform.PopMenuReadCurrentVerseClick",
                                   &AudioReading::PopMenuReadCurrentVerseClick},
      PopMenuStartReadingFromCurrentVerseClick{"MdiCform.PopMenuStartReadingFromCurrentVerseClick",
                                               &AudioReading::PopMenuStartReadingFromCurrentVerseClick},
      PopMenuPronounceWordClick{"MdiCform.PopMenuPronounceWordClick", &AudioReading::PopMenuPronounceWordClick},
      PopMenuBookMarkClick{"MdiCform.PopMenuBookMarkClick", &MdicformCommands::PopMenuBookMarkClick},
      PopMenuWordCountClick{"MdiCform.PopMenuWordCountClick", &MdicformCommands::PopMenuWordCountClick},
      PopMenuShowPrimaryVersionClick{"MdiCform.PopMenuShowPrimaryVersionClick",
                                     [](TMdiChild *child, QObject *) {
                                         MdicformSwitch::PopMenuShowPrimaryVersionClick(child);
                                     }},
      PopMenuNextBookClick{"MdiCform.PopMenuNextBookClick", &MdicformCommands::PopMenuNextBookClick},
      PopMenuNextChapterClick{"MdiCform.PopMenuNextChapterClick", &MdicformCommands::PopMenuNextChapterClick},
      PopMenuPreviousBookClick{"MdiCform.PopMenuPreviousBookClick", &MdicformCommands::PopMenuPreviousBookClick},
      PopMenuPreviousChapterClick{"MdiCform.PopMenuPreviousChapterClick",
                                  &MdicformCommands::PopMenuPreviousChapterClick},
      PopMenuParagraphModeClick{"MdiCform.PopMenuParagraphModeClick", &MdicformCommands::PopMenuParagraphModeClick},
      PopMenuReadContinuouslyClick{"MdiCform.PopMenuReadContinuouslyClick",
                                   &AudioReading::PopMenuReadContinuouslyClick},
      PopMenuAnnotateClick{"MdiCform.PopMenuAnnotateClick", &MdicformCommands::PopMenuAnnotateClick},
      PopMenuLibraryClick{"MdiCform.PopMenuLibraryClick", &MdicformCommands::PopMenuLibraryClick},
      PopMenuSaveRTFTextClick{"MdiCform.PopMenuSaveRTFTextClick", &MdicformOutput::PopMenuSaveRTFTextClick},
      PopImgCopyClick{"MdiCform.PopImgCopyClick", &MdicformOutput::PopImgCopyClick},
      PopImgPrintClick{"MdiCform.PopImgPrintClick", &MdicformOutput::PopImgPrintClick},
      PopImgPrintAsIsClick{"MdiCform.PopImgPrintAsIsClick", &MdicformOutput::PopImgPrintAsIsClick},
      PopImgHelpClick{"MdiCform.PopImgHelpClick", &MdicformOutput::PopImgHelpClick},
      PopMenuNoteClick{"MdiCform.PopMenuNoteClick",
                       [](TMdiChild *child, QAction *item) {
                           // One command serves all entries of a submenu, so the chosen entry is
                           // passed on as well; the Version and Alternate Version commands below
                           // do the same.
                           MdicformSwitch::PopMenuNoteClick(child, item);
                       }},
      PopMenuVrsnClick{"MdiCform.PopMenuVrsnClick",
                       [](TMdiChild *child, QAction *item) {
                           MdicformSwitch::PopMenuVrsnClick(child, item);
                       }},
      PopMenuAltVrsnClick{"MdiCform.PopMenuAltVrsnClick",
                          [](TMdiChild *child, QAction *item) {
                              MdicformSwitch::PopMenuAltVrsnClick(child, item);
                          }},
      PopMenuWindowListClick{"MdiCform.PopMenuWindowListClick",
                             [](TMdiChild *child, QAction *item) {
                                 // The entry's data holds the number that selects the window; an
                                 // entry without data would pass 0.
                                 MdicformCommands::PopMenuWindowListClick(child, item->data().toInt());
                             }}
{
}

// Gives null for an index out of range and for the four items that open a submenu, so callers must
// test the result. Otherwise the pointer leads into this object and stays valid as long as it
// does.
TItemClick *TPopMenuCommands::Item(int Index)
{
    using C = TPopMenuCommands;
    // Pointers to members rather than to objects, so a single static table works for whichever
    // TPopMenuCommands object is asked. An entry's position is its PopIndex value: inserting one
    // out of order would shift the commands of all items after it.
    static constexpr std::array<TItemClick C::*, PopIndex::PopMenuCount> members{
        &C::PopMenuNextClick,
        &C::PopMenuPreviousClick,
        nullptr, // Select Note: its entries
        &C::PopMenuContextClick,
        &C::PopMenuVerseListClick,
        &C::PopMenuXrefsClick,
        &C::PopMenuThemesClick,
        &C::PopMenuCopyClick,
        nullptr, // Version: its entries
        &C::PopMenuStrongsClick,
        &C::PopMenuCopyAppendClick,
        &C::PopMenuHelpClick,
        &C::PopMenuFootnotesClick,
        &C::PopMenuVariantsClick,
        &C::PopMenuUserClick,
        &C::PopMenuCopyWindowClick,
        &C::PopMenuPasteClick,
        &C::PopMenuPrintWindowClick,
        &C::PopMenuEditClick,
        &C::PopMenuWordWrapClick,
        &C::PopMenuCopyRTFClick,
        &C::PopMenuRotateCarouselClick,
        nullptr, // Alternate Version: its entries
        &C::PopMenuSearchClick,
        &C::PopMenuMaximizeRestoreClick,
        &C::PopMenuSyncScrollClick,
        &C::PopMenuCopyAppendRTFClick,
        &C::PopMenuReadCurrentVerseClick,
        &C::PopMenuStartReadingFromCurrentVerseClick,
        &C::PopMenuPronounceWordClick,
        &C::PopMenuBookMarkClick,
        &C::PopMenuWordCountClick,
        &C::PopMenuShowPrimaryVersionClick,
        &C::PopMenuNextBookClick,
        &C::PopMenuNextChapterClick,
        &C::PopMenuPreviousBookClick,
        &C::PopMenuPreviousChapterClick,
        &C::PopMenuParagraphModeClick,
        &C::PopMenuReadContinuouslyClick,
        nullptr, // Window List: its entries
        &C::PopMenuAnnotateClick,
        &C::PopMenuLibraryClick,
    };
    // The range tests stand first because the last one already reads the array.
    if (Index < 0 || Index >= PopIndex::PopMenuCount || !members[Index])
        return nullptr;
    return &(this->*members[Index]);
}

// Returns a reference and so cannot say "none": an index other than the first three cases gives
// the help command. CommandOf checks the range before it calls this.
TItemClick &TPopMenuCommands::ImageItem(int Index)
{
    switch (Index) {
    case PopIndex::PopImgCopy:
        return PopImgCopyClick;
    case PopIndex::PopImgPrint:
        return PopImgPrintClick;
    case PopIndex::PopImgPrintAsIs:
        return PopImgPrintAsIsClick;
    default:
        return PopImgHelpClick;
    }
}

TPopMenuQueries::TPopMenuQueries() = default;

// ------------------------------------------------------------------ creation

QString PopMenuItemName(int Index)
{
    if (Index < 0 || Index >= PopIndex::PopMenuCount)
        return QString();
    return QString::fromLatin1(ItemDesigns[Index].Name);
}

// An empty sequence means either that the index is out of range or that the item has no fixed key.
// CaptionStandardItems tests for it to leave such an item with the message file's shortcut.
QKeySequence PopMenuFixedShortCut(int Index)
{
    if (Index < 0 || Index >= PopIndex::PopMenuCount || ItemDesigns[Index].FixedShortCut == NoKey)
        return QKeySequence();
    return QKeySequence(ItemDesigns[Index].FixedShortCut);
}

// Splits a message line into caption and key. "Copy =&c" has the marker at position 4, so the text
// becomes "Copy" and the one character at 4 + 3 = 7 becomes the shortcut C. A line without the
// marker changes the text and leaves the present shortcut alone; a marker with nothing after it
// clears the shortcut.
void PopMenuSetShortCut(QAction *Item, const QString &Line)
{
    if (!Item)
        return;
    static const QString marker = QStringLiteral(" =&");
    const qsizetype at = Line.indexOf(marker);
    if (at < 0) {
        Item->setText(Line);
        return;
    }
    Item->setText(Line.left(at));
    const QString key = Line.mid(at + marker.size(), 1);
    Item->setShortcut(key.isEmpty() ? QKeySequence() : QKeySequence(key.toUpper()));
}

namespace {

// Makes one standard item at the end of the menu, so the order of calls is the order on screen.
// The caller stores the result under the item's index.
QAction *MakeItem(TMdiChild *child, int index)
{
    const TItemDesign &design = ItemDesigns[index];
    QAction *item = nullptr;
    if (OpensSubmenu(index)) {
        // The submenu is a child of the pop-up menu and is deleted with it.
        auto *submenu = new QMenu(child->Popup);
        submenu->setObjectName(QLatin1String(design.Name));
        // A submenu appears in its parent through its menuAction, so that action is the item
        // handed back. It belongs to the submenu, and hiding or disabling it does the same to the
        // whole submenu entry.
        item = submenu->menuAction();
        item->setText(QString::fromLatin1(design.FormCaption));
        child->Popup->addMenu(submenu);
    } else {
        item = child->Popup->addAction(QString::fromLatin1(design.FormCaption));
        item->setCheckable(design.Checkable);
        // Items that open a submenu are not connected, since choosing them only unfolds their
        // entries.
        Connect(child, item, index);
    }
    item->setObjectName(QLatin1String(design.Name));
    return item;
}

// Returned so that the window can keep the separators it shows and hides later; the one without a
// name is not kept.
QAction *MakeSeparator(TMdiChild *child, const char *name)
{
    QAction *separator = child->Popup->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

// Reads a block of the message file in strict sequence: the opening line, the lexicon's wording
// for Select Note, then one line for each standard item in PopIndex order. Another GetMessage call
// in between would give the items after it the wrong captions.
void CaptionStandardItems(TMdiChild *child)
{
    // Called to move to the start of the menu's messages; the mgNextMessage calls below continue
    // from there, and the text it returns is not used.
    Msgs::GetMessage(Msgs::PopMenuForChildWindow);
    child->LexiconSelection = Msgs::GetMessage(Msgs::mgNextMessage);
    const Msgs::THelpIds helpId = MdicformCommands::PopMenuHelpId(child);
    for (int index = 0; index < PopIndex::PopMenuCount; ++index) {
        QAction *item = child->var_popMenu.value(index);
        // Read before the item is tested, so that a missing item still uses up its line and the
        // captions after it stay matched.
        const QString line = Msgs::GetMessage(Msgs::mgNextMessage);
        if (!item) {
            TextWin::SignalContinue(QStringLiteral("MdiCForm:FormCreate2 - Missing Pop Menu Item ") +
                                    QString::number(index));
            continue;
        }
        PopMenuSetShortCut(item, line);
        item->setProperty("HelpContext", int(helpId));
    }
    // Comes right after the last line has been read, since it checks whether the block holds more
    // lines than were taken.
    Msgs::CheckExcessMessageLines(QStringLiteral("TMdiChild.FormCreate-2"));
    // The fixed shortcuts win over the message file's.
    for (int index = 0; index < PopIndex::PopMenuCount; ++index)
        if (QAction *item = child->var_popMenu.value(index); item && !PopMenuFixedShortCut(index).isEmpty())
            item->setShortcut(PopMenuFixedShortCut(index));
    // Kept after the captions are set, so it holds the message file's wording. SetupByKind
    // switches Select Note between this text and LexiconSelection.
    child->NoteSelection = child->var_popMenu[PopIndex::PopMenuNote]->text();
}

// Gives each picture item a code in the image range, so that it runs through the same Perform as
// the standard items.
void MakeImageMenu(TMdiChild *child)
{
    child->PopImg = new QMenu(child);
    child->PopImg->setObjectName(QStringLiteral("PopImg"));
    for (int index = 0; index < PopIndex::PopImgCount; ++index) {
        QAction *item = child->PopImg->addAction(QString::fromLatin1(ImageCaptions[index]));
        Connect(child, item, ImageCommand + index);
        // The first pass opens the picture menu's messages and uses that first line as a caption;
        // the later passes read on from it. Here too the order of the lines must match the order
        // of the items.
        PopMenuSetShortCut(item, Msgs::GetMessage(index == 0 ? int(Msgs::PopMenuImages) : int(Msgs::mgNextMessage)));
        item->setData(ImageCommand + index);
        item->setProperty("HelpContext", int(Msgs::HelpChildImage));
        child->var_popImgMenu.append(item);
    }
    // Set after the loop, so that F1 replaces a key the message line may have given.
    child->var_popImgMenu[PopIndex::PopImgHelp]->setShortcut(QKeySequence(Qt::Key_F1));
    Msgs::CheckExcessMessageLines(QStringLiteral("TMdiChild.FormCreate-1"));
}

// Opens the window's menu on a right click, Shift+F10 or the menu key, over
// the text box or the window itself.
class TPopMenuOpener : public QObject {
public:
    // The window is the parent, so the filter is destroyed with it and child_ needs no owner of
    // its own.
    explicit TPopMenuOpener(TMdiChild *child) : QObject(child), child_(child) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only these two: the window also passes its last events through here
        // while it is being destroyed.
        if (event->type() != QEvent::ContextMenu && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // Chosen at each event from the window's kind: a picture window opens the picture menu,
        // the others the standard one.
        QMenu *menu = child_->FormId == ctIMG ? child_->PopImg : child_->Popup;
        // Returning false lets the event go on to the watched widget as if there were no filter.
        if (!menu)
            return false;
        if (event->type() == QEvent::ContextMenu) {
            // popup returns at once, unlike exec, so the filter finishes while the menu is still
            // open. Returning true keeps the text box from handling the same right click.
            menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        const auto *press = static_cast<QKeyEvent *>(event);
        int key = VirtualKeys::QtKeyToVirtualKey(press->key(), press->modifiers());
        // The result decides whether the key press ends here or goes on to the text box, so
        // ordinary typing and scrolling keys must come back as false.
        return poprtns::PopShiftF10(menu, key, VirtualKeys::ShiftStateFromQt(press->modifiers()));
    }

private:
    TMdiChild *child_;
};

} // namespace

// Runs once for a window, after its text box has been made if it has one, because the event filter
// goes on whichever of the two is there at the end. The items must exist before they are
// captioned, and both menus before they are given to the painter.
void PopMenuCreate(TMdiChild *Child)
{
    Child->Popup = new QMenu(Child);
    Child->Popup->setObjectName(QStringLiteral("Popup"));
    // The list gets its full length first, because items are made in form order but stored by
    // index: Next is the fourth entry of FormOrder and goes into slot 0.
    Child->var_popMenu = QList<QAction *>(PopIndex::PopMenuCount, nullptr);
    for (const int entry : FormOrder) {
        switch (entry) {
        case SepPlain:
            MakeSeparator(Child, "");
            break;
        case SepNotesBar:
            Child->NotesBar = MakeSeparator(Child, "NotesBar");
            break;
        case SepN1:
            Child->N1 = MakeSeparator(Child, "N1");
            break;
        case SepN2:
            Child->N2 = MakeSeparator(Child, "N2");
            break;
        case SepN3:
            Child->N3 = MakeSeparator(Child, "N3");
            break;
        case SepN4:
            Child->N4 = MakeSeparator(Child, "N4");
            break;
        case SaveRTFText:
            // Not a standard item: it has no slot in var_popMenu and no line in the message file,
            // so its caption stays as written here.
            Child->PopMenuSaveRTFText = Child->Popup->addAction(QStringLiteral("Save Window RTF Text"));
            Child->PopMenuSaveRTFText->setObjectName(QStringLiteral("PopMenuSaveRTFText"));
            Connect(Child, Child->PopMenuSaveRTFText, SaveRTFCommand);
            break;
        default:
            Child->var_popMenu[entry] = MakeItem(Child, entry);
            break;
        }
    }
    // Edit Note waits, disabled and hidden, until the set-up finds a text twin.
    Show(Child->var_popMenu[PopIndex::PopMenuEdit], false);
    // Clipboard Copy and Clipboard Append already perform the RTF commands, so the separate RTF
    // items stay out of the menu.
    Show(Child->var_popMenu[PopIndex::PopMenuCopyRTF], false);
    Show(Child->var_popMenu[PopIndex::PopMenuCopyAppendRTF], false);
    // A second pointer to the same action as in var_popMenu, not another item; the same holds for
    // the next line.
    Child->PopMenuSyncScroll = Child->var_popMenu[PopIndex::PopMenuSyncScroll];
    Child->PopMenuParagraphMode = Child->var_popMenu[PopIndex::PopMenuParagraphMode];
    CaptionStandardItems(Child);
    MakeImageMenu(Child);
    if (RyMenus::TRyMenu *painter = RyMenus::Painter()) {
        painter->Add(Child->Popup);
        painter->Add(Child->PopImg);
    }
    // From here on the menu is set up anew at each opening. Nothing in this function fits the
    // items to the window's kind.
    PopupEnableDisable(Child, true);
    // A picture window has no text box: the window itself listens.
    auto *opener = new TPopMenuOpener(Child);
    if (Child->MWPBox)
        Child->MWPBox->installEventFilter(opener);
    else
        Child->installEventFilter(opener);
}

// ------------------------------------------------------------------ set-up

namespace {

// Gives the pointer of the active module with this name, or -1 when there is none or the module
// control does not exist.
TNotePtr ActiveModulePtr(const QString &name)
{
    if (!BibleFil::BibleCtl)
        return -1;
    TNotePtr notePtr = -1;
    if (BibleFil::BibleCtl->FindActiveModule(name))
        notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
    // Ends the access whether or not the module was found, and only after its pointer has been
    // read.
    BibleFil::BibleCtl->EndAccess();
    return notePtr;
}

QString Abbreviation(TNoteType noteType, TNotePtr notePtr)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(noteType, notePtr) : QString();
}

// Applies the view of the window's kind first and then its exceptions, since a Show made before
// PopView could be undone by it. Select Note gets its caption at each set-up: the lexicon's
// wording for GRK and HEB, the standard wording for topics and notes.
void SetupByKind(TMdiChild *child)
{
    using namespace PopIndex;
    switch (child->FormId) {
    case ctXRF:
        poprtns::PopView(child, cmCrossReferencesmenu);
        MdicformSwitch::SetVersionAttributes(child);
        break;
    case ctSCH:
        poprtns::PopView(child, cmSearchMenu);
        if (child->NoteType == TPC) {
            Show(At(child, PopMenuVerseList), false);
            Show(At(child, PopMenuRotateCarousel), false);
        }
        if (child->NoteType != VSN)
            Show(At(child, PopMenuWordCount), false);
        MdicformSwitch::SetVersionAttributes(child);
        break;
    case ctVSN:
        poprtns::PopView(child, cmPassageMenu);
        MdicformSwitch::SetVersionAttributes(child);
        break;
    case ctNTS:
        if (child->NoteType == GRK || child->NoteType == HEB) {
            At(child, PopMenuNote)->setText(child->LexiconSelection);
            poprtns::PopView(child, cmLexiconMenu);
        } else if (child->NoteType == TPC) {
            At(child, PopMenuNote)->setText(child->NoteSelection);
            poprtns::PopView(child, cmTopicsMenu);
        } else {
            At(child, PopMenuNote)->setText(child->NoteSelection);
            poprtns::PopView(child, cmNotesMenu);
        }
        break;
    case ctIMG:
        // The standard menu is not the one a picture window opens; only the items with submenus
        // are hidden, and their enabled state is left as it was.
        At(child, PopMenuWindowList)->setVisible(false);
        At(child, PopMenuNote)->setVisible(false);
        At(child, PopMenuVrsn)->setVisible(false);
        At(child, PopMenuAltVrsn)->setVisible(false);
        break;
    }
}

// Offers Edit Note only when a text module matches the window's binary one. An item that reaches
// this step disabled is left as it is, so the view of the window's kind has to be applied before.
void SetupEditNote(TMdiChild *child)
{
    QAction *edit = At(child, PopIndex::PopMenuEdit);
    if (!edit->isEnabled())
        return;
    TNoteType textType = ntUndefined;
    TNotePtr textPtr = -1;
    const bool twin = Common::FindTextModuleForBinaryModule(child->NoteType, child->NotePtr, textType, textPtr);
    Show(edit, twin);
    if (!twin)
        return;
    const QString file = Queries.IsNoteConsolidated(Abbreviation(textType, textPtr));
    if (file.isEmpty())
        return;
    // A note kept in a consolidated file stays visible but cannot be chosen, and its caption names
    // the file as the reason.
    edit->setEnabled(false);
    // The set-up runs at each opening, so the name is added only once: "Edit Note" becomes "Edit
    // Note (X)", and the next opening finds X in the text and leaves it.
    if (!edit->text().contains(file))
        edit->setText(edit->text() + QStringLiteral(" (") + file + QLatin1Char(')'));
}

// Only ever switches audio items on, because PopMenuSetup has hidden them all and their separator
// N1 just before.
void SetupAudio(TMdiChild *child)
{
    using namespace PopIndex;
    if (Audio::IsAudioBibleEnabled() && child->NoteType == VSN &&
        DispTxt::ModuleCode(child->NoteType, child->NotePtr) == mcBible) {
        child->N1->setVisible(true);
        const bool drivers = Audio::IsAudioDriversInstalled();
        for (int item : {int(PopMenuReadCurrentVerse), int(PopMenuStartReadingFromCurrentVerse)}) {
            At(child, item)->setVisible(true);
            // Without the drivers the reading items remain visible but greyed, while with audio
            // Bibles switched off they do not appear at all.
            At(child, item)->setEnabled(drivers);
        }
        if (child->FormId == ctXRF || child->FormId == ctSCH) {
            At(child, PopMenuReadContinuously)->setVisible(true);
            At(child, PopMenuReadContinuously)->setEnabled(drivers);
        }
    }
    const bool lexicon = child->FormId == ctNTS && (child->NoteType == GRK || child->NoteType == HEB);
    if (Audio::IsAudioLexiconEnabled() && lexicon) {
        child->N1->setVisible(true);
        const int entry = child->GetNoteNmbr();
        // The highest entry that can be pronounced depends on the lexicon: entry 5625 hides the
        // item in a GRK window and shows it in a HEB one, and entry 0 hides it in both.
        const int last = child->NoteType == GRK ? 5624 : 8674;
        Show(At(child, PopMenuPronounceWord), entry >= 1 && entry <= last);
    }
}

// Finds the module that user notes go to and hides the item when that is the window's own. In an
// NTS window on module 4, an active "Notes" module 7 gives 7 and the item stays; if "Notes" is
// module 4 itself, or is not active, the pointers are equal and it is hidden.
void SetupUserNote(TMdiChild *child)
{
    QAction *user = At(child, PopIndex::PopMenuUser);
    // Reset first, so that a disabled item leaves -1 and not the result of an earlier opening.
    child->UserNotePtr = -1;
    if (!user->isEnabled())
        return;
    child->UserNotePtr = child->NotePtr;
    if (child->NoteType == NTS) {
        const TNotePtr notes = ActiveModulePtr(QStringLiteral("Notes"));
        if (notes >= 0)
            child->UserNotePtr = notes;
    }
    if (child->UserNotePtr == child->NotePtr)
        Show(user, false);
}

void ReportMissingHandlers(TMdiChild *child)
{
    for (const QString &name : MissingHandlers(child)) {
        // The set makes this quiet at later openings; a new name is logged for everyone, but the
        // message box appears only at developer level.
        if (ReportedSet().contains(name))
            continue;
        ReportedSet().insert(name);
        ReportedList().append(name);
        const QString title = name.startsWith(QLatin1String("PopImg")) ? QStringLiteral("PopImage Menus")
                                                                         : QStringLiteral("Pop Menus");
        const QString text = QStringLiteral("Missing OnClick Handler for ") + name;
        WinSys::StartupLog(title + QStringLiteral(": ") + text);
        if (KyvTypes::Userlevel(ulDeveloper))
            Msgs::MessageBox(text, MDialog::mtError, MDialog::TMsgDlgButtons{MDialog::mbOK}, title);
    }
}

} // namespace

// Decides anew which items the window offers, and the order matters. SetupByKind gives the
// starting state, the steps after it narrow that state or add to it, and the power user step can
// only keep or remove what is still enabled by then.
void PopMenuSetup(TMdiChild *Child)
{
    using namespace PopIndex;
    // A window whose standard menu was never made has an empty list, and is left alone.
    if (!Child || Child->var_popMenu.size() != PopMenuCount)
        return;
    SetupByKind(Child);
    if (Child->FormId == ctNTS)
        Show(At(Child, PopMenuSearch), Child->MWPBox && Child->MWPBox->isEnabled());
    At(Child, PopMenuMaximizeRestore)->setEnabled(true);
    At(Child, PopMenuMaximizeRestore)->setVisible(false);
    // The audio group starts hidden at each set-up, so nothing is left over from an entry or verse
    // the window showed at the last opening.
    Child->N1->setVisible(false);
    for (int item : {int(PopMenuReadCurrentVerse), int(PopMenuStartReadingFromCurrentVerse),
                     int(PopMenuPronounceWord), int(PopMenuReadContinuously)})
        Show(At(Child, item), false);
    Show(Child->PopMenuSaveRTFText, debug::DebugMode() || KyvTypes::IsMyComputer());
    // Cross references need the TSK module; -1 means there is none, and the item is then disabled
    // though not hidden here.
    At(Child, PopMenuXrefs)->setEnabled(BibleFil::BibleCtl && BibleFil::BibleCtl->GetModuleTSK() != -1);
    SetupEditNote(Child);
    SetupAudio(Child);
    SetupUserNote(Child);
    ReportMissingHandlers(Child);
    PopMenuSetPowerUserOptions(Child);
    // This depends on the order of the TNoteType values: the kinds declared after TPC get Sync
    // Scrolling, and ntUndefined is ruled out by name in case it is one of them.
    if (Child->NoteType > TPC && Child->NoteType != ntUndefined && !Services::Shell.ScreenReaderMode())
        Show(At(Child, PopMenuSyncScroll), true);
    Show(At(Child, PopMenuShowPrimaryVersion), !Child->AltVersionID.isEmpty());
    if ((Child->NoteType == TPC || Child->NoteType == NTS) && Queries.IsAudioItem(Child)) {
        // The tool bar button has to be set up first, because Pronounce Word copies its state just
        // below.
        MdicformToolBar::SetupWindowToolBarAudioButton(Child);
        const QWidget *audio = MdicformToolBar::ToolBarOf(Child)->Buttons[12];
        // isHidden reads the button's own state. isVisible would also be false while a parent
        // widget is not on screen, and the item would then vanish for no reason of its own.
        Show(At(Child, PopMenuPronounceWord), !audio->isHidden() && audio->isEnabled());
    }
    Show(At(Child, PopMenuCopyWindow), false);
    if (RyMenus::TRyMenu *painter = RyMenus::Painter())
        for (int item : {int(PopMenuWindowList), int(PopMenuNote), int(PopMenuVrsn), int(PopMenuAltVrsn)})
            painter->Add(At(Child, item)->menu());
}

// Keeps an item only for a power user. One that is already disabled is just hidden and never
// enabled again here, so that a power user does not get back what an earlier step ruled out for
// this window.
void PopMenuSet(QAction *Item)
{
    if (!Item)
        return;
    if (!Item->isEnabled()) {
        Item->setVisible(false);
        return;
    }
    const bool power = Queries.PowerUser();
    Item->setVisible(power);
    Item->setEnabled(power);
}

void PopMenuSetPowerUserOptions(TMdiChild *Child)
{
    using namespace PopIndex;
    for (int item : {int(PopMenuWordWrap), int(PopMenuSearch), int(PopMenuCopyAppendRTF), int(PopMenuWordCount),
                     int(PopMenuShowPrimaryVersion)})
        PopMenuSet(At(Child, item));
}

// While audio is being processed the menu still opens, but PopupPopup leaves its items as the last
// set-up made them.
bool IsPopupAllowed(const TMdiChild *Child) { return Child && !Child->AudioProcessing; }

// Turns the set-up at opening on or off; with false the menu can still open, only unprepared. The
// old connection is removed first in either case, so two calls with true leave one connection and
// the set-up does not run twice.
void PopupEnableDisable(TMdiChild *Child, bool EnableFlg)
{
    if (!Child || !Child->Popup)
        return;
    // The window is the context of exactly this one connection of the menu.
    QObject::disconnect(Child->Popup, &QMenu::aboutToShow, Child, nullptr);
    if (EnableFlg)
        QObject::connect(Child->Popup, &QMenu::aboutToShow, Child, [Child] {
            Child->GuardedHandler(QStringLiteral("PopupPopup"), [Child] { PopupPopup(Child); });
        });
}

// Points Copy and Append at the RTF commands by changing their codes, which Perform reads at the
// click, so no reconnecting is needed. It runs after PopMenuSetup because the power user step
// there may show the RTF append item, which is hidden again here.
void InitialClipboardFunctions(TMdiChild *Child)
{
    using namespace PopIndex;
    if (!Child || Child->var_popMenu.size() != PopMenuCount)
        return;
    At(Child, PopMenuCopy)->setProperty(CommandProperty, int(PopMenuCopyRTF));
    At(Child, PopMenuCopyAppend)->setProperty(CommandProperty, int(PopMenuCopyAppendRTF));
    Show(At(Child, PopMenuCopyRTF), false);
    Show(At(Child, PopMenuCopyAppendRTF), false);
}

void PopupPopup(TMdiChild *Child)
{
    if (!Child)
        return;
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiChild.PopupPopup"));
    if (IsPopupAllowed(Child)) {
        const int kept = Child->GetNoteNmbr();
        // The set-up steps and the tool bar ask the window for its note number, so it stands at
        // the current verse while they run; SetupAudio, for one, tests it against the lexicon's
        // range. The number kept above is put back afterwards.
        Child->SetNoteNmbr(Child->CurrentVerse());
        MdicformPopup::PopMenuSetup(Child);
        MdicformToolBar::SetupWindowToolbarResize(Child);
        Child->SetNoteNmbr(kept);
    }
    // Outside the condition, so the clipboard items are settled even when the set-up was skipped.
    InitialClipboardFunctions(Child);
}

// ------------------------------------------------------------ missing handlers

QStringList MissingHandlers(TMdiChild *Child)
{
    QStringList names;
    if (!Child)
        return names;
    auto check = [&names](QAction *item) {
        // Hidden items are passed over because the user cannot click them, and separators and
        // items with a submenu because they have no command by design. What remains is an item
        // that would do nothing when clicked.
        if (item && item->isVisible() && !item->isSeparator() && !item->menu() && !HasCommand(item))
            names.append(item->objectName());
    };
    for (QAction *item : Child->var_popMenu)
        check(item);
    check(Child->PopMenuSaveRTFText);
    for (QAction *item : Child->var_popImgMenu)
        check(item);
    return names;
}

// Refers to the live list: it grows with later reports and is emptied by
// ForgetReportedMissingHandlers, so a caller that needs a fixed state must copy it.
const QStringList &ReportedMissingHandlers() { return ReportedList(); }

void ForgetReportedMissingHandlers()
{
    // Both are cleared together. A name left in the set would be missing from the list and yet
    // never be reported again.
    ReportedSet().clear();
    ReportedList().clear();
}

} // namespace MdicformPopup
