// The topic, definition and module-item picker over note sets written with
// the engine's writer: "INDEX" opens the module's index note, one topical
// book opens at once, a lexicon window starts the definitions on its own
// lexicon and item, and each use keeps the list position chosen last.
#include "shell/tests/PickerFixture.h"
#include "shell/ui/ItemPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ItemPickerTestUnit {

using namespace PickerFixture;

// Opens the picker for viewing topics, viewing definitions or editing, and checks which note
// window results. Each test writes its modules first, then has the fixture build a picker for one
// use, sets the module row and the item text, and presses OK. The outcome is read from the
// picker's Done flag and from the active child window. The chosen rows are remembered in a static
// list shared by successive pickers, so the fixture clears it before each test.
class ItemPickerTest : public TPickerTest {
protected:
    void SetUp() override
    {
        TPickerTest::SetUp();
        TShowTopics::RememberedRows() = {-1, -1, -1};
    }
    std::unique_ptr<TShowTopics> Topics(Msgs::TMessageId use)
    {
        auto picker = std::make_unique<TShowTopics>(form.get());
        picker->FormInit(nullptr, use);
        return picker;
    }
    // A topical book whose index is note 1.
    TNotePtr Book(const QString &abbr)
    {
        // The final 1 names the index note, which is the note the tests expect when the item text
        // is "INDEX".
        return NoteSet(abbr, mcBook, abbr + " book",
                       {{1, "Index of " + abbr}, {2, "First topic of " + abbr}, {3, "Second topic of " + abbr}}, 1);
    }
    static TMdiChild *Active() { return MdiCTL::GetActiveChild(); }
};

// Initialising the picker is enough here: with a single topical module there is nothing to choose,
// so no click is made. Tests that need the dialog to stay open therefore write two books.
TEST_F(ItemPickerTest, OneTopicalBookOpensItsIndexAtOnce)
{
    const TNotePtr book = Book("Top");
    auto picker = Topics(Msgs::FormViewTopicsBook);
    EXPECT_TRUE(picker->Done) << "one topical module presses OK at once";
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->FormId, ctNTS);
    EXPECT_EQ(Active()->NoteType, TPC);
    EXPECT_EQ(Active()->NotePtr, book);
    EXPECT_EQ(Active()->GetNoteNmbr(), 1);
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksTopics), "INDEX");
}

// The index word is accepted in any case, and it opens note 1 of the book in the chosen row, here
// the second one. A text that is neither the index word nor a number leaves the dialog open with a
// message, and the entry comes back exactly as typed, blanks included, so that the user can
// correct it.
TEST_F(ItemPickerTest, TopicsOpenByNumberOrIndexAndABadNumberIsPutBack)
{
    Book("Aaa");
    const TNotePtr second = Book("Bbb");
    auto picker = Topics(Msgs::FormViewTopicsBook);
    EXPECT_FALSE(picker->Done);
    ASSERT_EQ(picker->Topics->count(), 2);
    EXPECT_EQ(picker->Topics->item(1)->text(), "Bbb - Bbb book");
    EXPECT_EQ(picker->TopicItem->currentText(), "INDEX");
    picker->Topics->setCurrentRow(1);
    picker->TopicItem->setEditText("index");
    picker->CmdOKClick();
    EXPECT_TRUE(picker->Done);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->NotePtr, second);
    EXPECT_EQ(Active()->GetNoteNmbr(), 1);

    // The same kind of window is reused for the next topic.
    auto next = Topics(Msgs::FormViewTopicsBook);
    next->TopicItem->setEditText("3");
    next->CmdOKClick();
    // Still one child: the second topic replaced note 1 with note 3 in the window that was already
    // open.
    EXPECT_EQ(MdiCTL::GetChildCount(), 1);
    EXPECT_EQ(Active()->GetNoteNmbr(), 3);

    auto bad = Topics(Msgs::FormViewTopicsBook);
    bad->TopicItem->setEditText(" x9 ");
    bad->CmdOKClick();
    EXPECT_FALSE(bad->Done);
    EXPECT_EQ(bad->TopicItem->currentText(), " x9 ");
    EXPECT_FALSE(env->Shown().isEmpty());
}

// The two uses choose different rows, 1 and 0, so a position shared between them would show up as
// a wrong row in one of the new pickers. The third slot, for editing, has to keep its -1 because
// no picker was opened for it.
TEST_F(ItemPickerTest, EachUseKeepsTheListPositionChosenLast)
{
    Book("Aaa");
    Book("Bbb");
    NoteSet("Grk", mcGreek, "Greek", {{5, "logos"}});
    NoteSet("Heb", mcHebrew, "Hebrew", {{7, "dabar"}});
    {
        auto topics = Topics(Msgs::FormViewTopicsBook);
        topics->Topics->setCurrentRow(1);
        topics->TopicItem->setEditText("2");
        topics->CmdOKClick();
        ASSERT_TRUE(topics->Done);
    }
    {
        auto definitions = Topics(Msgs::FormViewDefinitions);
        ASSERT_EQ(definitions->Topics->count(), 2);
        definitions->Topics->setCurrentRow(0);
        definitions->TopicItem->setEditText("5");
        definitions->CmdOKClick();
        ASSERT_TRUE(definitions->Done);
    }
    // The windows must be gone before the positions are checked: an open lexicon window would set
    // the definitions to its own module and item and hide what was remembered.
    MdiCTL::MdiCloseAll(true);
    QApplication::processEvents();
    EXPECT_EQ(Topics(Msgs::FormViewTopicsBook)->Topics->currentRow(), 1);
    EXPECT_EQ(Topics(Msgs::FormViewDefinitions)->Topics->currentRow(), 0);
    EXPECT_EQ(TShowTopics::RememberedRows()[0], -1) << "editing was not used";
}

// The window is on the Hebrew lexicon, second of the two, and on note 7, so neither the first row
// nor the default item text could pass by chance.
TEST_F(ItemPickerTest, ALexiconWindowStartsTheDefinitionsOnItsOwnItem)
{
    NoteSet("Grk", mcGreek, "Greek", {{5, "logos"}});
    const TNotePtr hebrew = NoteSet("Heb", mcHebrew, "Hebrew", {{7, "dabar"}});
    ASSERT_NE(MdiCTL::TB_Note(nullptr, QString(), HEB, hebrew, 7, QString(), false), nullptr);
    QApplication::processEvents();
    auto picker = Topics(Msgs::FormViewDefinitions);
    ASSERT_NE(picker->Topics->currentItem(), nullptr);
    EXPECT_EQ(picker->Topics->currentItem()->text(), "Heb - Hebrew");
    EXPECT_EQ(picker->TopicItem->currentText(), "7");
    EXPECT_EQ(picker->windowTitle(), "View Definition");
}

TEST_F(ItemPickerTest, NoModuleClosesTheDialogAndTheFourPanesHideNewWindow)
{
    auto none = Topics(Msgs::FormViewDefinitions);
    EXPECT_EQ(none->Topics->count(), 0);
    EXPECT_FALSE(none->CmdOK->isEnabled());

    // Two books again, so that the pickers below stay open and their check box can be looked at.
    Book("Aaa");
    Book("Bbb");
    // The form's wish for a new window is on, yet with wsKyvStyle the box has to be both unchecked
    // and disabled. Changing only the window state to a cascade lets the same wish through.
    form->NewWindowFlg = true;
    form->MdiWinState = wsKyvStyle;
    auto fourPane = Topics(Msgs::FormViewTopicsBook);
    EXPECT_FALSE(fourPane->NewWindow->isChecked());
    EXPECT_FALSE(fourPane->NewWindow->isEnabled());
    form->MdiWinState = wsCustomCascade;
    EXPECT_TRUE(Topics(Msgs::FormViewTopicsBook)->NewWindow->isChecked());
    auto edit = Topics(Msgs::FormEditTopicBookLexicon);
    // The dialog is never shown here, so isVisible would be false for each of its controls. Asking
    // for visibility relative to the dialog tells a control hidden on purpose from one whose
    // parent is simply not on screen.
    EXPECT_FALSE(edit->NewWindow->isVisibleTo(edit.get()));
    EXPECT_FALSE(edit->CmdReadMe->isVisibleTo(edit.get()));
}

// Each use's message gives the captions in the dialog's order: caption,
// module-list label, item label, "Open New Window" and (not for editing)
// "Read Me".
TEST_F(ItemPickerTest, EachUseTakesItsCaptionsInTheDialogsOrder)
{
    Book("Aaa");
    Book("Bbb");
    NoteSet("Grk", mcGreek, "Greek", {{5, "logos"}});
    struct Case {
        Msgs::TMessageId use;
        const char *title;
        const char *item;
        bool readMe;
    };
    const Case cases[] = {
        {Msgs::FormViewTopicsBook, "View Topics and Books", "Enter a topic number:", true},
        {Msgs::FormViewDefinitions, "View Definition", "Enter a definition number:", true},
        {Msgs::FormEditTopicBookLexicon, "Edit Topic, Book or Lexicon", "Enter a topic number or range:", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        auto picker = Topics(c.use);
        EXPECT_EQ(picker->windowTitle(), c.title);
        // Qt marks a keyboard shortcut with an ampersand in the caption; it is taken out so that
        // the comparison covers the wording and not the choice of shortcut key.
        EXPECT_EQ(picker->TopicsLab->text().remove('&'), "Item to Display:");
        EXPECT_EQ(picker->TopicItemLab->text().remove('&'), c.item);
        EXPECT_EQ(picker->NewWindow->text().remove('&'), "Open New Window");
        // Editing has no such caption to compare, as its button is hidden.
        if (c.readMe) {
            EXPECT_EQ(picker->CmdReadMe->text().remove('&'), "Read Me");
        }
    }
}

} // namespace ItemPickerTestUnit
