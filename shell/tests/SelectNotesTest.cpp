// The module preselection dialog on a main window with a small catalogue.
#include "shell/tests/MainWindowFixture.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/tests/EngineWorld.h"
#include "core/ui/MultiSelect.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/SelectNotes.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTimer>

namespace SelectNotesTestUnit {

// Works the preselection dialog as a user would, with keys, clicks and tab changes, over a
// catalogue that each test fills itself. Modules must be added before the dialog is built, since
// it decides then which tabs to show. A tab's choices reach the catalogue when the tab is left,
// the dialog is closed or SetDefaults is called, and the tests read them back from there. Key
// strokes go straight to a widget as a press and a release; Space also carries its character, as a
// real key would.
void PressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Lays a catalogue over the main window fixture: the world opens after the window exists and
// closes before the window goes. The tests start without parallel versions or window tabs, so what
// a dialog shows follows from the modules added.
class SelectNotesTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        world.Open(root);
        savedAlternates = KyvTypes::AlternateVersions;
        KyvTypes::AlternateVersions.clear();
        form->WindowTabModules.clear();
        // A title other than that of the default desktop keeps the dialog from asking a question
        // when it closes; one test sets the default title to bring the question up.
        form->DeskTopTitle = "Study";
    }
    void TearDown() override
    {
        KyvTypes::AlternateVersions = savedAlternates;
        world.Close();
        TMainWindowTest::TearDown();
    }
    // Adds one module and sets its properties. The setters act on the module just added, so they
    // must all run before EndAccess.
    void Add(const QString &abbr, TModuleCode code, bool selected = false)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithModuleCode(abbr, code);
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModuleTitle(abbr + " title");
        catalogue.SetModuleSelected(selected);
        catalogue.EndAccess();
    }
    bool Selected(const QString &abbr)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        // The flag is read only after a successful search, so an unknown module counts as not
        // selected.
        const bool selected = catalogue.FindModule(abbr) && catalogue.GetModuleSelected();
        catalogue.EndAccess();
        return selected;
    }
    static QStringList Texts(const QListWidget *list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    static QStringList Captions(const TSelectNotes &dialog)
    {
        QStringList captions;
        for (int i = 0; i < dialog.PageControl->count(); ++i)
            captions << dialog.PageControl->tabText(i);
        return captions;
    }

    TEngineWorld world;
    TAltVersion savedAlternates;
};

TEST_F(SelectNotesTest, WithOneBibleTheAlternatesTabIsHiddenAndTheOthersKeepTheirLines)
{
    Add("KJV", mcBible, true);
    Add("MHC", mcNotes);
    Add("Dict", mcDictionary);
    form->ShowWindowTabs = false;
    TSelectNotes dialog;
    QStringList lines;
    Msgs::GetMessageList(Msgs::FormPreselectionMenu, lines);
    EXPECT_EQ(Captions(dialog), QStringList({lines[1], lines[3], lines[6]}));
    // Turns a visible position into the fixed tab number. With tabs 0, 2 and 5 shown, position 1
    // is tab 2 and position 2 is tab 5.
    EXPECT_EQ(dialog.Map2TabIndex(1), 2);
    EXPECT_EQ(dialog.Map2TabIndex(2), 5);
    // SelectTab takes the fixed number, so 1 means the hidden alternates tab and is refused.
    EXPECT_FALSE(dialog.SelectTab(1));
    Add("ASV", mcBible);
    // The first dialog made its map with one Bible, so a new one is needed to see the tab that the
    // second Bible brings.
    TSelectNotes withTwo;
    EXPECT_TRUE(withTwo.TabIndexMap[1]);
}

TEST_F(SelectNotesTest, EachTabListsTheModulesItsCaptionNames)
{
    Add("KJV", mcBible, true);
    Add("ASV", mcBible);
    Add("MHC", mcNotes);
    Add("Book", mcBook);
    Add("Lib", mcLibraryIndex);
    Add("Dict", mcDictionary);
    Add("Grk", mcGreek);
    Add("Heb", mcHebrew);
    // Switches on the ninth tab; the eight others appear because each has a module to list.
    form->ShowWindowTabs = true;
    TSelectNotes dialog;
    QStringList lines;
    Msgs::GetMessageList(Msgs::FormPreselectionMenu, lines);
    // Each tab by its line of the form's message, the title its page takes
    // from its own message, and the modules only that page lists.
    const struct {
        int Line;
        Msgs::TMessageId Page;
        QStringList Modules;
    } cases[] = {
        {1, Msgs::FormSelectVersionsSubMenu, {"ASV", "KJV"}},
        {2, Msgs::FormSelectAlternateVersionsSubMenu, {"KJV"}}, // the chosen Bibles only
        {3, Msgs::FormSelectNotesSubMenu, {"MHC"}},
        {4, Msgs::FormSelectTopicsBooksSubMenu, {"Book"}},
        {5, Msgs::FormSelectLibrarySubMenu, {"Lib"}},
        {6, Msgs::FormSelectDictionariesSubMenu, {"Dict"}},
        {7, Msgs::FormSelectGreekLexiconSubMenu, {"Grk"}},
        {8, Msgs::FormSelectHebrewLexiconSubMenu, {"Heb"}},
        // The chosen Bibles and note sets; leaving the commentaries tab made
        // its only set the default, and so chosen.
        {9, Msgs::FormSelectShowTabsSubMenu, {"KJV", "MHC"}},
    };
    ASSERT_EQ(dialog.PageControl->count(), int(std::size(cases)));
    // The order of the cases matters: leaving a tab writes it back, and the last case counts on
    // the commentaries tab having been visited and left.
    for (const auto &c : cases) {
        const QString caption = lines.value(c.Line);
        SCOPED_TRACE(caption.toStdString());
        // The page is looked up by its caption, so a caption standing on the wrong page shows up
        // as a wrong title or module list.
        int tab = -1;
        for (int i = 0; i < dialog.PageControl->count(); ++i)
            if (dialog.PageControl->tabText(i) == caption)
                tab = i;
        ASSERT_GE(tab, 0);
        dialog.PageControl->setCurrentIndex(tab);
        QStringList page;
        Msgs::GetMessageList(c.Page, page);
        EXPECT_EQ(dialog.windowTitle(), page.value(0));
        EXPECT_EQ(dialog.CaptionMessage, c.Page);
        QStringList modules;
        for (int row = 0; row < dialog.NtsList->count(); ++row)
            modules << dialog.RowModule(row);
        // Only the set of modules counts here, so the names are sorted to match the expected
        // lists.
        modules.sort();
        EXPECT_EQ(modules, c.Modules);
    }
}

TEST_F(SelectNotesTest, ClearingATabKeepsItsDefaultSelected)
{
    Add("KJV", mcBible, true);
    Add("ASV", mcBible, true);
    Add("NST", mcNonStdBible, true);
    TSelectNotes dialog;
    ASSERT_EQ(dialog.ActiveTab(), 0);
    ASSERT_EQ(dialog.NtsList->count(), 3);
    EXPECT_EQ(dialog.DefaultNoteSet->count(), 2) << "only standard Bibles may be the default";
    // The default list shows abbreviation and title joined by a dash, and the match is on the
    // whole text.
    const QList<QListWidgetItem *> asv = dialog.DefaultNoteSet->findItems("ASV - ASV title", Qt::MatchExactly);
    ASSERT_EQ(asv.size(), 1);
    dialog.DefaultNoteSet->setCurrentItem(asv[0]);
    dialog.CmdClearAll->click();
    // Clearing changes only the list in the dialog; this call writes tab 0 to the catalogue and
    // keeps the default selected, although its check was cleared too.
    dialog.SetDefaults(0);
    EXPECT_FALSE(Selected("KJV"));
    EXPECT_TRUE(Selected("ASV"));
    EXPECT_FALSE(Selected("NST"));
    EXPECT_EQ(BibleFil::BibleCtl->FindDefaultNote(VSN, 0), "ASV");
}

TEST_F(SelectNotesTest, ExitWritesTheActiveTabAndOnlyTheDefaultDesktopAsks)
{
    Add("KJV", mcBible, true);
    Add("MHC", mcNotes, true);
    Add("TSK", mcXrefs, true);
    {
        TSelectNotes dialog;
        ASSERT_TRUE(dialog.SelectTab(2));
        ASSERT_EQ(dialog.NtsList->count(), 2);
        // Commentaries and cross references share tab 2, sorted by name: MHC is row 0 and TSK row
        // 1.
        dialog.NtsList->item(1)->setCheckState(Qt::Unchecked);
        dialog.CmdExit->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(Selected("MHC"));
    EXPECT_FALSE(Selected("TSK")) << "Exit keeps what the tab shows";
    EXPECT_TRUE(env->Shown().isEmpty()) << "no question on a desktop of the user's";

    form->DeskTopTitle = Desktop::EnvDeskTopDefaults();
    // The answer has to be waiting before the button is pressed, because the question comes up
    // while the click is still being handled.
    env->Dialogs().Queue(Platform::dbNo);
    TSelectNotes dialog;
    dialog.CmdOK->click();
    ASSERT_EQ(env->Shown().size(), 1);
}

TEST_F(SelectNotesTest, TheAnnotationSetIsNeverOfferedAndTheListsAreSorted)
{
    Add("KJV", mcBible, true);
    Add("Zeta", mcNotes, true);
    // The set is added as a selected notes module, so only its name can keep it out of both lists.
    Add("SysMrk", mcNotes, true);
    Add("Alpha", mcNotes);
    TSelectNotes dialog;
    ASSERT_TRUE(dialog.SelectTab(2));
    ASSERT_EQ(dialog.NtsList->count(), 2);
    EXPECT_TRUE(dialog.NtsList->item(0)->text().startsWith("Alpha - Alpha title"));
    EXPECT_TRUE(dialog.NtsList->item(1)->text().startsWith("Zeta - Zeta title"));
    EXPECT_EQ(Texts(dialog.DefaultNoteSet), QStringList({"Alpha - Alpha title", "Zeta - Zeta title"}));
    // Zeta was added before Alpha and so comes first in the catalogue, but sorting puts it in row
    // 1. The selection must follow the module and not stay on row 0.
    EXPECT_EQ(dialog.NtsList->currentRow(), 1) << "the first module in catalogue order stays selected";
    // Rows and catalogue order differ after sorting, so a row has to be turned into its module
    // this way.
    EXPECT_EQ(dialog.RowModule(1), "Zeta");
    EXPECT_EQ(dialog.NtsList->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.NtsList->item(0)->checkState(), Qt::Unchecked);
    // The tab's own texts.
    QStringList caption;
    Msgs::GetMessageList(Msgs::FormSelectNotesSubMenu, caption);
    EXPECT_EQ(dialog.windowTitle(), caption.value(0));
    EXPECT_EQ(dialog.CaptionMessage, Msgs::FormSelectNotesSubMenu);
    EXPECT_EQ(dialog.SelectedItemsMessage, Msgs::FormSelectNotes);
}

TEST_F(SelectNotesTest, SelectItemsOpensTheMultipleSelectionOverTheList)
{
    Add("KJV", mcBible, true);
    Add("ASV", mcBible);
    TSelectNotes dialog;
    EXPECT_TRUE(dialog.CmdSelectItems->text().endsWith(" &1"));
    EXPECT_FALSE(dialog.CmdSelectItems->text().contains(':'));
    EXPECT_TRUE(dialog.CmdSelectAll->text().endsWith(" &2"));
    EXPECT_TRUE(dialog.CmdClearAll->text().endsWith(" &3"));
    EXPECT_TRUE(dialog.CmdSelectItems->isEnabled());
    QListWidget *offered = nullptr;
    // The click below does not return until the selector is closed. The timer fires inside the
    // selector's own event loop, takes the form opened last, notes its list and closes it.
    QTimer::singleShot(0, [&] {
        auto *selector = qobject_cast<TMultiSelect *>(VB::ModalForms().value(VB::ModalForms().size() - 1));
        // If another form or none is on top, the list stays null and the comparison at the end
        // fails.
        if (!selector)
            return;
        offered = selector->CheckList;
        selector->CmdExit->click();
    });
    dialog.CmdSelectItems->click();
    // The same pointer means that the selector works on the dialog's own list, so checks made
    // there need no copying back.
    EXPECT_EQ(offered, dialog.NtsList);
}

TEST_F(SelectNotesTest, KeysMoveThroughTheListsAndTheTabs)
{
    Add("KJV", mcBible, true);
    Add("ASV", mcBible, true);
    Add("MHC", mcNotes, true);
    form->ShowWindowTabs = false;
    TSelectNotes dialog;
    dialog.show();
    // A widget reports focus only in the active window, so the hasFocus checks below depend on
    // this.
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.ActiveTab(), 0);
    // Up and Down move the selection; Space ticks, and a ticked module gets its window tab.
    dialog.NtsList->setCurrentRow(0);
    PressKey(dialog.NtsList, Qt::Key_Down);
    EXPECT_EQ(dialog.NtsList->currentRow(), 1);
    PressKey(dialog.NtsList, Qt::Key_Up);
    EXPECT_EQ(dialog.NtsList->currentRow(), 0);
    const Qt::CheckState before = dialog.NtsList->item(0)->checkState();
    PressKey(dialog.NtsList, Qt::Key_Space);
    // Two presses bring the check back to where it was. Whatever the starting state, one of them
    // ticked the module, and that alone gives it a window tab, which stays after the tick is gone.
    PressKey(dialog.NtsList, Qt::Key_Space);
    EXPECT_EQ(dialog.NtsList->item(0)->checkState(), before);
    EXPECT_GE(Common::IsWindowTabModule(dialog.RowModule(0)), 0);
    // Tab goes from the list to the default list, from there to the next tab.
    PressKey(dialog.NtsList, Qt::Key_Tab);
    EXPECT_TRUE(dialog.DefaultNoteSet->hasFocus());
    PressKey(dialog.DefaultNoteSet, Qt::Key_Tab);
    // Two Bibles make the alternates tab visible, so it is the next one after tab 0.
    EXPECT_EQ(dialog.ActiveTab(), 1);
    // Without a default list, Tab in the list goes to the next tab, after
    // the last one to Select Items.
    PressKey(dialog.NtsList, Qt::Key_Tab);
    EXPECT_EQ(dialog.ActiveTab(), 2);
    PressKey(dialog.DefaultNoteSet, Qt::Key_Tab);
    // Tab 2 is the last one here, as the window tabs page is off, so the key leaves the tabs and
    // moves to the button.
    EXPECT_EQ(dialog.ActiveTab(), 2);
    EXPECT_TRUE(dialog.CmdSelectItems->hasFocus());
    dialog.hide();
}

// In screen-reader mode the module list leaves the tab order; outside it
// the list takes the focus from Tab again.
TEST_F(SelectNotesTest, TheModuleListLeavesTheTabOrderInScreenReaderMode)
{
    Add("KJV", mcBible, true);
    Add("MHC", mcNotes, true);
    const bool saved = Configur::UserConfiguration.OptScreenReaderMode;
    for (bool reader : {true, false}) {
        SCOPED_TRACE(reader);
        // Set before the dialog is built, which takes the mode into account from the start.
        Configur::UserConfiguration.OptScreenReaderMode = reader;
        TSelectNotes dialog;
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.NtsList->focusPolicy(), reader ? Qt::NoFocus : Qt::StrongFocus);
        // Changing the page sets up the list again, and the focus rule has to survive that.
        dialog.PageControl->setCurrentIndex(dialog.PageControl->indexOf(dialog.PageControl->widget(1)));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.NtsList->focusPolicy(), reader ? Qt::NoFocus : Qt::StrongFocus);
        dialog.hide();
    }
    // The setting is global, so later tests need the old value back.
    Configur::UserConfiguration.OptScreenReaderMode = saved;
}

TEST_F(SelectNotesTest, WritingATabBackRefreshesThePanel)
{
    Add("KJV", mcBible, true);
    Add("ASV", mcBible, true);
    TResourcePanel *panel = ResourceUi::Panel();
    ASSERT_NE(panel, nullptr);
    // Fills the panel from the catalogue, so that it starts with both Bibles listed.
    ResourceUi::ResourcesRefresh();
    QListWidget *bibles = panel->SelectLists[Resource::ftBibles];
    ASSERT_EQ(bibles->count(), 2);
    TSelectNotes dialog;
    dialog.CmdClearAll->click();
    // Writes the cleared tab back, keeps one Bible as the default and refreshes the panel; the
    // test makes no refresh call of its own after this.
    dialog.SetDefaults(0);
    int checked = 0;
    for (int row = 0; row < bibles->count(); ++row)
        checked += bibles->item(row)->checkState() == Qt::Checked;
    EXPECT_EQ(checked, 1) << "only the default Bible stays selected, and the panel shows it";
}

TEST_F(SelectNotesTest, SelectionPreferencesOpensTheDialog)
{
    Add("KJV", mcBible, true);
    QString shown;
    // ShowSelectNotes returns only when the dialog closes, so the timer is set first and runs
    // inside the dialog's event loop. Without the dialog the name stays empty and the test fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TSelectNotes *>(VB::ModalForms().value(VB::ModalForms().size() - 1));
        if (!dialog)
            return;
        shown = dialog->metaObject()->className();
        dialog->CmdExit->click();
    });
    SelectNotes::ShowSelectNotes();
    EXPECT_EQ(shown, "TSelectNotes");
}

} // namespace SelectNotesTestUnit
