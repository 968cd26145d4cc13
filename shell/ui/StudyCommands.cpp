/*
 * Connects the main window's study commands to pickers, text windows and the docked panel. Install
 * fills the command table; most handlers keep a pointer to the main window or look up the active
 * text window when they run. The option toggles change a program-wide setting or a menu mark first
 * and then bring the open windows into line with it. The two library commands choose between a
 * dialog and the panel by the user's configuration and the window layout.
 */
#include "shell/ui/StudyCommands.h"

#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/VBUi.h"
#include "engine/BibleFil.h"
#include "search/Analytical.h"
#include "shell/Configur.h"
#include "shell/ShellCommands.h"
#include "shell/ui/DictionaryWindows.h"
#include "shell/ui/Devotionals.h"
#include "shell/ui/ItemPicker.h"
#include "shell/ui/PassagePicker.h"
#include "shell/ui/Quorvel.h"
#include "shell/ui/SelectNotes.h"
#include "shell/ui/ToolsCommands.h"
#include "shell/ui/WindowMenu.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/RichBox.h"

#include <QAction>

namespace StudyCommandsUnit {

QWidget *DialogOwner() { return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; }

// A picker that already did its work while it was prepared (one topical
// module presses OK at once) is not shown.
template <class Picker> void ShowPicker(Picker *Dialog, QObject *Sender, Msgs::TMessageId Use)
{
    // FormInit must come first because it sets Done. A finished picker is deleted here, since it
    // never reaches ShowForm.
    Dialog->FormInit(Sender, Use);
    if (Dialog->Done)
        delete Dialog;
    else
        VB::ShowForm(Dialog);
}

// The handler of a command that opens the passage picker in one of its uses.
std::function<void(QObject *)> PassagePicker(Msgs::TMessageId Use)
{
    // Use is captured by value, so one factory serves several commands, and a new picker is built
    // at each call.
    return [Use](QObject *Sender) { ShowPicker(new TShowPass(DialogOwner()), Sender, Use); };
}

// The same for the picker of topics, definitions and editable modules.
std::function<void(QObject *)> ItemPicker(Msgs::TMessageId Use)
{
    return [Use](QObject *Sender) { ShowPicker(new TShowTopics(DialogOwner()), Sender, Use); };
}

// A command of the active text window's pop-up menu, run when the window
// has the item and it is enabled.
void ClickPopUp(const char *Name)
{
    // With no active window, or with an item that is missing or disabled, the command quietly does
    // nothing.
    TMdiChild *child = MdiCTL::GetActiveChild();
    QAction *item = child ? MdicformCommands::PopMenuItem(child, QLatin1String(Name)) : nullptr;
    if (item && item->isEnabled())
        item->trigger();
}

// Element 0 of a verse list holds its count. An empty array and a negative count both read as 0,
// so callers can test for an empty list without checking the array first.
int ListCount(const TVerseListArray &List) { return List.isEmpty() ? 0 : qMax(0, List[0]); }

QList<TMdiChild *> LiveChildren()
{
    // The windows are gathered into a separate list before a caller works on them, so its loop
    // does not depend on window indexes staying the same. Slots that are null or no longer live
    // are left out.
    QList<TMdiChild *> children;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive())
            children << child;
    return children;
}

void SetCheck(TMdiForm &Form, int Id, bool Checked)
{
    // A menu without this item is accepted. The item is made checkable first, because Qt ignores
    // setChecked on an action that is not.
    if (QAction *item = Form.MenuItem(Id)) {
        item->setCheckable(true);
        item->setChecked(Checked);
    }
}

// Strong's numbers, footnotes and variants: the program-wide bit flips, and
// every passage, search and cross-reference window follows it.
void ToggleDisplayFlag(TMdiForm &Form, TDataBaseOption Option, int Id,
                       void (*WindowToggle)(TMdiChild *, QObject *))
{
    // Focus is switched off in the text boxes while the windows are updated, and must be switched
    // on again before the active window's box is given the focus below.
    TRichBox::SetFocusEnabled(false);
    TDataBaseOptions &options = KyvTypes::DataBaseOptions;
    // The shared bit is flipped before any window is touched, so a window routine that reads it
    // finds the new value. The menu mark is then set from the bit, not from its own earlier state.
    options.Set(Option, !options.Contains(Option));
    SetCheck(Form, Id, options.Contains(Option));
    for (TMdiChild *child : LiveChildren())
        if (child->FormId == ctXRF || child->FormId == ctSCH || child->FormId == ctVSN)
            WindowToggle(child, nullptr);
    TRichBox::SetFocusEnabled(true);
    if (TMdiChild *active = MdiCTL::GetActiveChild(); active && active->MWPBox)
        active->MWPBox->setFocus();
    Form.StatusUpDt();
}

void ToggleGrammarSymbols(TMdiForm &Form)
{
    QAction *item = Form.MenuItem(miOptionsGrammarSymbols);
    // The new state is the opposite of the menu mark; a missing item counts as off, so the result
    // is then on.
    const bool on = !(item && item->isChecked());
    SetCheck(Form, miOptionsGrammarSymbols, on);
    KyvTypes::DataBaseOptions.Set(dbGrammarSymbols, on);
    for (TMdiChild *child : LiveChildren())
        if (Analytical::IsInAnalyticalGroup(child->NoteType, child->NotePtr)) {
            // Each analytical window keeps its own copy of the options, so the copy is changed
            // before the window is refreshed at the note it is showing. Other windows are left
            // alone.
            child->Options.Set(dbGrammarSymbols, on);
            child->FormRefresh(child->GetNoteNmbr());
        }
    Form.StatusUpDt();
}

void ToggleParagraphMode(TMdiForm &Form)
{
    QAction *item = Form.MenuItem(miOptionsParagraphMode);
    const bool on = !(item && item->isChecked());
    SetCheck(Form, miOptionsParagraphMode, on);
    for (TMdiChild *child : LiveChildren()) {
        if (child->FormId != ctVSN)
            continue;
        // The click routine runs only where the window's own mark differs from the new state.
        // Windows may differ among themselves, and one that already agrees is not touched.
        QAction *own = MdicformCommands::PopMenuItem(child, QStringLiteral("PopMenuParagraphMode"));
        if (own && own->isChecked() != on)
            MdicformCommands::PopMenuParagraphModeClick(child, nullptr);
    }
}

void ViewVerseList(TMdiForm &Form)
{
    // The user's own list wins whenever it has entries; otherwise the last search's list is used.
    // If both are empty, an error message is shown and no window opens.
    const TVerseListArray &list = ListCount(KyvTypes::UserVerseList) > 0 ? KyvTypes::UserVerseList
                                                                        : KyvTypes::SearchVerseList;
    if (ListCount(list) == 0) {
        Msgs::ErrMsgRtn(Msgs::ErrorEmptyVerseList, QString());
        return;
    }
    // The module default for verses is preferred. Without a BibleCtl, or when the default is
    // negative, the current Bible version is used instead.
    TNotePtr version = BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleDefault(VSN) : -1;
    if (version < 0)
        version = KyvTypes::CurrentBibleVersion;
    MdiCTL::TB_Xref(nullptr, list, version, 0, KyvTypes::DataBaseOptions, {}, false, false, Form.VerseListTitle);
}

// The library and the favourites are offered in dialogs where the docked
// panel does not serve: for a screen reader and in the four panes.
bool UserLegacyFavouritesForm(const TMdiForm &Form)
{
    return Configur::UserConfiguration.OptScreenReaderMode || Form.MdiWinState == wsKyvStyle;
}

void ShowPanelPage(TMdiForm &Form, bool Library)
{
    // The panel is switched on only if its menu item is unmarked or missing, and the mark is set
    // along with it. The page is chosen afterwards, so the panel is already on by then.
    QAction *item = Form.MenuItem(miWindowResourcesMenu);
    if (!item || !item->isChecked()) {
        WindowMenu::Panel().SwitchOn();
        SetCheck(Form, miWindowResourcesMenu, true);
    }
    if (Library)
        WindowMenu::Panel().ShowLibraryPage();
    else
        WindowMenu::Panel().ShowFavouritesPage();
}

} // namespace StudyCommandsUnit

namespace StudyCommands {

void Install(TMdiForm &Form)
{
    using namespace StudyCommandsUnit;
    using ShellCommands::Handler;
    // The handlers hold this pointer after Install has returned, so the form must outlive every
    // call made through them.
    TMdiForm *form = &Form;
    Handler(miViewPassage).Set(PassagePicker(Msgs::FormViewPassage));
    Handler(miViewNote).Set(PassagePicker(Msgs::FormViewNotes));
    Handler(miEditNote).Set(PassagePicker(Msgs::FormEditNotes));
    Handler(miViewTopic).Set(ItemPicker(Msgs::FormViewTopicsBook));
    Handler(miViewDefinition).Set(ItemPicker(Msgs::FormViewDefinitions));
    Handler(miEditModule).Set(ItemPicker(Msgs::FormEditTopicBookLexicon));
    Handler(miViewDevotionals).Set([](QObject *) { VB::ShowForm(new TShowDevotionals(DialogOwner())); });

    Handler(miViewVerseList).Set([form](QObject *) { ViewVerseList(*form); });
    Handler(miViewMaps).Set([form](QObject *) {
        MdiCTL::TB_Note(nullptr, QString(), TPC, form->MapNotePtr, form->MapNoteNmbr, QString(), false);
    });
    Handler(miViewBibleStories).Set([](QObject *) { ToolsCommands::OpenBibleStories(); });
    Handler(miViewMeditationAid).Set([](QObject *) { Msgs::TB_Help(Msgs::HelpMeditation); });
    Handler(miViewNext).Set([](QObject *) { ClickPopUp("PopMenuNext"); });
    Handler(miViewPrevious).Set([](QObject *) { ClickPopUp("PopMenuPrevious"); });
    Handler(miViewCrossReferences).Set([](QObject *) { ClickPopUp("PopMenuXrefs"); });
    Handler(miEditCurrentNote).Set([](QObject *) { ClickPopUp("PopMenuEdit"); });
    Handler(miEditAnnotateVerse).Set([](QObject *) { ClickPopUp("PopMenuAnnotate"); });

    Handler(miOptionsStrongs).Set([form](QObject *) {
        ToggleDisplayFlag(*form, dbStrongs, miOptionsStrongs, &MdicformCommands::PopMenuStrongsClick);
    });
    Handler(miOptionsFootnotes).Set([form](QObject *) {
        ToggleDisplayFlag(*form, dbFootNotes, miOptionsFootnotes, &MdicformCommands::PopMenuFootnotesClick);
    });
    Handler(miOptionsVariants).Set([form](QObject *) {
        ToggleDisplayFlag(*form, dbVariants, miOptionsVariants, &MdicformCommands::PopMenuVariantsClick);
    });
    Handler(miOptionsGrammarSymbols).Set([form](QObject *) { ToggleGrammarSymbols(*form); });
    Handler(miOptionsParagraphMode).Set([form](QObject *) { ToggleParagraphMode(*form); });
    // The text windows ask for the mode through this hook. It reads the menu mark at each call, so
    // ToggleParagraphMode has no second copy to keep in step.
    MdiChildHooks::Display.OptionsParagraphMode.Set([form] {
        const QAction *item = form->MenuItem(miOptionsParagraphMode);
        return item && item->isChecked();
    });

    // The library: the dictionary window in library form for the legacy
    // favourites, else the quick-study panel's library page. A library with
    // no entries has no list to show: the panel's page shows it empty rather
    // than the command doing nothing.
    Handler(miLibraryIndicies).Set([form](QObject *) {
        // ShowLibraryIndex is tried only in the legacy case; when it returns false, the panel page
        // is shown after all.
        if (!UserLegacyFavouritesForm(*form) || !DictionaryWindows::ShowLibraryIndex())
            ShowPanelPage(*form, true);
    });
    // The other handler is looked up when the command runs, so a handler installed later for
    // miLibraryIndicies is followed here too.
    Handler(miViewLibrary).Set([](QObject *sender) { ShellCommands::Handler(miLibraryIndicies)(sender); });
    Handler(miLibrarySelectionPreferences).Set([form](QObject *) {
        if (UserLegacyFavouritesForm(*form))
            SelectNotes::ShowSelectNotes();
        else
            ShowPanelPage(*form, false);
    });
}

} // namespace StudyCommands
