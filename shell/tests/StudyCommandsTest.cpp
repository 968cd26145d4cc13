// The study commands: each dialog command opens its form in its mode, from a
// menu item and from a tool-bar button alike;
// the verse-list, display-flag, paragraph, audio and library commands over
// real text windows on the King James module.
#include "shell/tests/PickerFixture.h"
#include "shell/ShellCommands.h"
#include "core/ui/VBUi.h"
#include "shell/ui/ItemPicker.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/SelectNotes.h"
#include "shell/ui/StudyCommands.h"
#include "shell/ui/WindowMenu.h"
#include "search/ui/SearchForm.h"
#include "search/ui/SearchUiInstall.h"
#include "textwin/ui/MdicformCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace StudyCommandsTestUnit {

using namespace PickerFixture;

// The modal form a command opened: its class, the use it was opened for and
// the sender it was given (empty when none opened).
struct TOpened {
    QString Form;
    int Mode = -1;
    QObject *Sender = nullptr;
};

// Runs Trigger, reads the modal form it opens and closes it.
TOpened OpenedBy(const std::function<void()> &Trigger)
{
    auto opened = std::make_shared<TOpened>();
    QTimer::singleShot(0, [opened] {
        QWidget *top = VB::ModalForms().isEmpty() ? nullptr : VB::ModalForms().last();
        auto *dialog = qobject_cast<QDialog *>(top);
        if (!dialog)
            return;
        opened->Form = QString::fromLatin1(dialog->metaObject()->className());
        if (auto *passage = qobject_cast<TShowPass *>(dialog)) {
            opened->Mode = passage->FormNo;
            opened->Sender = passage->SenderType;
        } else if (auto *item = qobject_cast<TShowTopics *>(dialog)) {
            opened->Mode = item->FormId;
            opened->Sender = item->SenderType;
        } else {
            opened->Mode = 0;
        }
        dialog->reject();
    });
    Trigger();
    QCoreApplication::processEvents();
    return *opened;
}

class StudyCommandsTest : public TPickerTest {
protected:
    void SetUp() override
    {
        TPickerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedUser = KyvTypes::UserVerseList;
        savedSearch = KyvTypes::SearchVerseList;
        savedOptions = KyvTypes::DataBaseOptions;
    }
    void TearDown() override
    {
        KyvTypes::UserVerseList = savedUser;
        KyvTypes::SearchVerseList = savedSearch;
        KyvTypes::DataBaseOptions = savedOptions;
        TPickerTest::TearDown();
    }
    TMdiChild *NewPassage(int verse)
    {
        const bool saved = form->NewWindowFlg;
        form->NewWindowFlg = true;
        TMdiChild *child = Passage(verse);
        form->NewWindowFlg = saved;
        return child;
    }

    TVerseListArray savedUser, savedSearch;
    TDataBaseOptions savedOptions;
};

TEST_F(StudyCommandsTest, EachDialogCommandAsksForItsFormInItsMode)
{
    struct Case {
        TMenuItems id;
        const char *form;
        int mode;
    };
    const Case cases[] = {
        {miViewPassage, "TShowPass", Msgs::FormViewPassage},
        {miViewNote, "TShowPass", Msgs::FormViewNotes},
        {miEditNote, "TShowPass", Msgs::FormEditNotes},
        {miViewTopic, "TShowTopics", Msgs::FormViewTopicsBook},
        {miViewDefinition, "TShowTopics", Msgs::FormViewDefinitions},
        {miEditModule, "TShowTopics", Msgs::FormEditTopicBookLexicon},
        {miViewDevotionals, "TShowDevotionals", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(MenuCommands::ItemName(c.id).toStdString());
        for (const bool fromMenu : {true, false}) {
            const TOpened opened = OpenedBy([&] {
                if (fromMenu)
                    form->MenuItem(c.id)->trigger();
                else
                    form->RunCommand(c.id); // a tool-bar button: no sender
            });
            EXPECT_EQ(opened.Form, c.form);
            EXPECT_EQ(opened.Mode, c.mode);
            if (opened.Mode != 0) // the devotionals take no sender
                EXPECT_EQ(opened.Sender, fromMenu ? form->MenuItem(c.id) : nullptr);
        }
    }
}

// The search commands: from the menu, word or phrase search as the item
// says; from a tool-bar button (no sender), the choice the main window
// remembers, which the dialog will write back.
TEST_F(StudyCommandsTest, SearchFromAToolBarButtonProposesTheRememberedChoice)
{
    Search::InstallUiServices();
    struct Case {
        TMenuItems id;
        bool fromMenu;
        bool remembered;
        bool wordSearch;
    };
    const Case cases[] = {
        {miSearchForWord, true, false, true},    {miSearchForPhrase, true, true, false},
        {miSearchForWord, false, false, false},  {miSearchForWord, false, true, true},
        {miSearchForPhrase, false, true, true},  {miSearchForPhrase, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(MenuCommands::ItemName(c.id).toStdString() + (c.fromMenu ? " menu" : " button"));
        form->SearchForWords = c.remembered;
        form->MenuItem(c.id)->setEnabled(true);
        bool shown = false, word = false, toolBar = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<SearchForm::TSearch *>(widget); dialog && dialog->isVisible()) {
                    shown = true;
                    word = dialog->WordSearch->isChecked();
                    toolBar = dialog->SaveToolBarSearchForWords;
                    dialog->reject();
                }
        });
        if (c.fromMenu)
            form->MenuItem(c.id)->trigger();
        else
            form->RunCommand(c.id);
        QApplication::processEvents();
        ASSERT_TRUE(shown);
        EXPECT_EQ(word, c.wordSearch);
        EXPECT_EQ(toolBar, !c.fromMenu);
    }
}

TEST_F(StudyCommandsTest, ViewVerseListTakesTheUserListThenTheWorkingList)
{
    KyvTypes::UserVerseList = {0};
    KyvTypes::SearchVerseList = {0};
    form->RunCommand(miViewVerseList);
    EXPECT_TRUE(Shown("The verse list is empty"));
    EXPECT_EQ(MdiCTL::GetChildCount(), 0);

    KyvTypes::SearchVerseList = {2, Genesis1v1, John3v16};
    form->RunCommand(miViewVerseList);
    ASSERT_EQ(MdiCTL::GetChildCount(), 1);
    EXPECT_EQ(MdiCTL::GetActiveChild()->FormId, ctXRF);
    EXPECT_EQ(MdiCTL::GetActiveChild()->VerseList, KyvTypes::SearchVerseList);

    KyvTypes::UserVerseList = {1, John3v16};
    form->NewWindowFlg = true;
    form->RunCommand(miViewVerseList);
    ASSERT_EQ(MdiCTL::GetChildCount(), 2);
    EXPECT_EQ(MdiCTL::GetActiveChild()->VerseList, KyvTypes::UserVerseList);
}

// Strong's numbers flip bit 1 and every passage window whose menu offers
// them follows; footnotes and variants likewise.
TEST_F(StudyCommandsTest, ADisplayFlagTogglesEveryPassageWindow)
{
    struct Case {
        TMenuItems id;
        TDataBaseOption option;
        const char *item;
    };
    const Case cases[] = {{miOptionsStrongs, dbStrongs, "PopMenuStrongs"},
                          {miOptionsFootnotes, dbFootNotes, "PopMenuFootnotes"},
                          {miOptionsVariants, dbVariants, "PopMenuVariants"}};
    QList<TMdiChild *> windows{NewPassage(Genesis1v1), NewPassage(John3v16)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const auto offer = [&] {
            // The KJV has none of these marks: the windows' menus are made to offer them.
            for (TMdiChild *w : windows)
                if (QAction *item = MdicformCommands::PopMenuItem(w, c.item))
                    item->setVisible(true);
        };
        offer();
        const bool before = KyvTypes::DataBaseOptions.Contains(c.option);
        form->RunCommand(c.id);
        EXPECT_NE(KyvTypes::DataBaseOptions.Contains(c.option), before);
        EXPECT_EQ(form->MenuItem(c.id)->isChecked(), !before);
        for (TMdiChild *w : windows)
            EXPECT_EQ(w->Options.Contains(c.option), !before);
        offer();
        form->RunCommand(c.id);
        EXPECT_EQ(KyvTypes::DataBaseOptions.Contains(c.option), before);
        for (TMdiChild *w : windows)
            EXPECT_EQ(w->Options.Contains(c.option), before);
    }
}

TEST_F(StudyCommandsTest, ParagraphModeReachesEveryPassageWindow)
{
    QList<TMdiChild *> windows{NewPassage(Genesis1v1), NewPassage(John3v16)};
    for (const bool on : {true, false}) {
        form->RunCommand(miOptionsParagraphMode);
        EXPECT_EQ(form->MenuItem(miOptionsParagraphMode)->isChecked(), on);
        for (TMdiChild *w : windows)
            if (QAction *own = MdicformCommands::PopMenuItem(w, "PopMenuParagraphMode"))
                EXPECT_EQ(own->isChecked(), on);
    }
}

TEST_F(StudyCommandsTest, AudioWithoutAnAudioBibleSaysSo)
{
    NewPassage(John3v16);
    for (const TMenuItems id : {miAudioReadCurrentVerse, miAudioStartReadingFromCurrentVerse}) {
        env->ClearShown();
        form->RunCommand(id);
        EXPECT_EQ(env->Shown().size(), 1);
    }
}

TEST_F(StudyCommandsTest, LibraryAndFavouritesUseThePanelOrTheirDialogs)
{
    QStringList panel;
    WindowMenu::Panel().SwitchOn.Set([&] { panel << "on"; });
    WindowMenu::Panel().ShowLibraryPage.Set([&] { panel << "library"; });
    WindowMenu::Panel().ShowFavouritesPage.Set([&] { panel << "favourites"; });
    const TOpened none = OpenedBy([&] {
        form->RunCommand(miLibrarySelectionPreferences);
        form->RunCommand(miLibraryIndicies);
    });
    EXPECT_EQ(panel, QStringList({"on", "favourites", "library"})) << "switched on once";
    EXPECT_TRUE(none.Form.isEmpty());

    // For a screen reader the favourites are a dialog.
    Configur::UserConfiguration.OptScreenReaderMode = true;
    EXPECT_EQ(OpenedBy([&] { form->RunCommand(miLibrarySelectionPreferences); }).Form, "TSelectNotes");
}

// The F9 button of the main tool bar and the F9 key run the same command,
// the default of that button: the favourites, on the quick-study panel or,
// for a screen reader, in their dialog.
TEST_F(StudyCommandsTest, TheF9ButtonAndTheF9KeyOpenTheFavourites)
{
    QStringList panel;
    WindowMenu::Panel().SwitchOn.Set([&] { panel << "on"; });
    WindowMenu::Panel().ShowLibraryPage.Set([&] { panel << "library"; });
    WindowMenu::Panel().ShowFavouritesPage.Set([&] { panel << "favourites"; });
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    form->SetButtons();
    ASSERT_EQ(form->Buttons[8].ButtonMap, miLibrarySelectionPreferences);
    QToolButton *button = form->ToolBarButton(8);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().startsWith("F9 - ")) << button->text().toStdString();
    QAction *item = form->MenuItem(miLibrarySelectionPreferences);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F9));

    const TOpened clicked = OpenedBy([&] { button->click(); });
    EXPECT_TRUE(clicked.Form.isEmpty());
    EXPECT_EQ(panel, QStringList({"on", "favourites"})) << "the button";
    if (QAction *resources = form->MenuItem(miWindowResourcesMenu))
        resources->setChecked(false);
    panel.clear();
    const TOpened keyed = OpenedBy([&] { item->trigger(); });
    EXPECT_TRUE(keyed.Form.isEmpty());
    EXPECT_EQ(panel, QStringList({"on", "favourites"})) << "the key";

    Configur::UserConfiguration.OptScreenReaderMode = true;
    EXPECT_EQ(OpenedBy([&] { button->click(); }).Form, "TSelectNotes");
    EXPECT_EQ(OpenedBy([&] { item->trigger(); }).Form, "TSelectNotes");
}

// F3 Library on a catalogue without library modules: the quick-study panel
// turns to its library page, from whichever page it was on, in the usual
// window arrangement and for a screen reader alike (the dictionary window
// has no library entries to list).
TEST_F(StudyCommandsTest, LibraryWithAnEmptyLibraryShowsThePanelsLibraryPage)
{
    TResourcePanel *panel = ResourceUi::Panel();
    ASSERT_NE(panel, nullptr);
    QAction *panelItem = form->MenuItem(miWindowResourcesMenu);
    ASSERT_NE(panelItem, nullptr);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "screen reader" : "usual arrangement");
        Configur::UserConfiguration.OptScreenReaderMode = reader;
        panel->ResourcePageControl->setCurrentWidget(panel->ResourceFavouritesPage);
        const TOpened opened = OpenedBy([&] { form->RunCommand(miViewLibrary); });
        EXPECT_TRUE(opened.Form.isEmpty()) << opened.Form.toStdString();
        EXPECT_TRUE(panelItem->isChecked());
        EXPECT_EQ(panel->ResourcePageControl->currentWidget(), panel->ResourceLibraryPage);
        EXPECT_EQ(panel->ResourceLibraryItems->topLevelItemCount(), 0);
    }
}

} // namespace StudyCommandsTestUnit
