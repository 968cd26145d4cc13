// The passage and note picker over the compiled King James module: the
// lists follow the Bible's books, chapters and verses, a typed reference
// moves them, OK opens or reuses a passage window at the verse, and a bad
// reference is put back exactly as typed.
#include "shell/tests/PickerFixture.h"
#include "core/ui/VBUi.h"
#include "shell/ui/StudyCommands.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>

namespace PassagePickerTestUnit {

using namespace PickerFixture;
// The suite adds nothing to the fixture but its own name. SetUp and TearDown run around each test,
// so changes to the screen reader option last for one test only, while the cases of a loop inside
// a test share whatever the earlier cases left.
class PassagePickerTest : public TPickerTest {};


TEST_F(PassagePickerTest, ListsFollowTheBooksChaptersAndVersesOfTheBible)
{
    auto picker = Picker();
    EXPECT_EQ(picker->windowTitle(), "View Passage");
    ASSERT_EQ(picker->BookList->count(), 66);
    EXPECT_EQ(picker->BookList->currentRow(), 39) << "an empty list starts at Matthew";
    EXPECT_EQ(picker->ModuleList->count(), 1);
    EXPECT_EQ(picker->ModuleList->item(0)->text(), "KJV - King James Version");

    // Setting a row from code is not a click in Qt, so the handler is called by hand after it.
    // Rows count from 0: Matthew is 39 and John 42.
    picker->BookList->setCurrentRow(John);
    picker->BookListClick();
    EXPECT_EQ(picker->ChapterList->count(), 21);
    // Row 2 is chapter 3, whose 36 verses end at row 35. The number there is padded with two
    // spaces, and choosing a chapter puts its first verse into the reference box.
    picker->ChapterList->setCurrentRow(2);
    picker->ChapterListClick();
    EXPECT_EQ(picker->VerseList->count(), 36);
    EXPECT_EQ(picker->VerseList->item(35)->text(), "  36");
    EXPECT_EQ(picker->DLText->currentText(), "Joh 3:1");

    // A shorter book keeps the chapter only as far as it goes.
    picker->ChapterList->setCurrentRow(20);
    // Chapter row 20 does not exist in a book of one chapter, so the selection has to fall back to
    // row 0.
    picker->BookList->setCurrentRow(64); // Jude
    picker->BookListClick();
    EXPECT_EQ(picker->ChapterList->count(), 1);
    EXPECT_EQ(picker->ChapterList->currentRow(), 0);
}

TEST_F(PassagePickerTest, BookListShowsAbbreviationsInThreeColumnsOrFullNamesInOne)
{
    struct Case {
        TFormatType bookNames;
        bool screenReader;
        int columns;
        QString john;
    };
    // The third case asks for abbreviations but has the screen reader on: that option wins and
    // gives full names in one column. The blank at the end of "Joh " is part of the expected text.
    for (const Case &c : {Case{fmXref, false, 3, "Joh "}, Case{fmXrefLong, false, 1, "John"},
                          Case{fmXref, true, 1, "John"}}) {
        SCOPED_TRACE(c.columns);
        // Both settings must be in place before the picker is made, because its lists are already
        // filled when Picker() returns.
        form->MenuBookNames = c.bookNames;
        Configur::UserConfiguration.OptScreenReaderMode = c.screenReader;
        auto picker = Picker();
        EXPECT_EQ(picker->BookList->property("Columns").toInt(), c.columns);
        EXPECT_EQ(picker->ChapterList->property("Columns").toInt(), 4);
        // Stops the test if the list is too short, since item() would then return null and the
        // next line would read through it.
        ASSERT_GT(picker->BookList->count(), John);
        EXPECT_EQ(picker->BookList->item(John)->text(), c.john);
    }
}

// Every chapter and verse number shows whole: the cells of the number
// lists are computed from the lists as the scaled form has them, never
// narrower than the widest number (a long book, a long chapter). The
// picker opens with the reference box focused.
TEST_F(PassagePickerTest, TheNumberListsShowEveryNumberWhole)
{
    // The chapter field is a row, so 118 stands for Psalm 119 with its 176 verses. A font size of
    // 0 leaves the lists' own font alone.
    const struct {
        int book;
        int chapters;
        int chapter;
        int verses;
        int fontSize;
    } cases[] = {
        {John, 21, 2, 36, 0},
        {18, 150, 118, 176, 0}, // Psalms; Psalm 119
        {18, 150, 118, 176, 17}, // the same with a font that a scaled form has
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.book);
        auto picker = Picker();
        // The font changes after the picker is set up and before the lists are filled again, so
        // the width checks pass only if the cells follow the new font and not the one the picker
        // was built with.
        if (c.fontSize > 0)
            for (QListWidget *list : {picker->ChapterList, picker->VerseList}) {
                QFont font = list->font();
                font.setPointSize(c.fontSize);
                list->setFont(font);
            }
        picker->BookList->setCurrentRow(c.book);
        picker->BookListClick();
        ASSERT_EQ(picker->ChapterList->count(), c.chapters);
        picker->ChapterList->setCurrentRow(c.chapter);
        picker->ChapterListClick();
        ASSERT_EQ(picker->VerseList->count(), c.verses);
        for (QListWidget *list : {picker->ChapterList, picker->VerseList}) {
            const QFontMetrics metrics(list->font());
            // Numbers rise down the list, so the last item has the most digits, such as 150 or
            // 176, and stands for the widest one.
            const QString last = list->item(list->count() - 1)->text();
            EXPECT_GE(list->gridSize().width(), metrics.horizontalAdvance(last)) << list->objectName().toStdString()
                                                                                << " " << last.toStdString();
            // The width inside the frame is shared by four columns, with 4 pixels of slack. A list
            // 120 wide with a frame of 1 gives 118 / 4 = 29, so a cell must be at least 25 wide.
            EXPECT_GE(list->gridSize().width(), (list->width() - 2 * list->frameWidth()) / 4 - 4)
                << "four columns share the list's width";
        }
        // No two controls share a hot key (OK takes its own with its caption).
        QStringList keys;
        // The letter after the ampersand is the hot key, put in upper case so that "o" and "O"
        // count as the same. A set drops duplicates, so a shared key makes it smaller than the
        // list. Visibility is asked relative to the picker because the picker itself is not shown
        // here.
        for (const QAbstractButton *button : picker->findChildren<QAbstractButton *>())
            if (button->isVisibleTo(picker.get()) && button->text().contains('&'))
                keys << button->text().mid(button->text().indexOf('&') + 1, 1).toUpper();
        EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << keys.join(' ').toStdString();
        // An editable combo box may hand the focus to its inner line edit, so either the box or a
        // child of it is accepted.
        QWidget *focused = picker->focusWidget();
        EXPECT_TRUE(focused == picker->DLText || picker->DLText->isAncestorOf(focused))
            << (focused ? focused->objectName().toStdString() : "nothing");
    }
}

TEST_F(PassagePickerTest, TypingAReferenceMovesTheListsAndLeavesTheText)
{
    auto picker = Picker();
    Type(*picker, "Joh 3:16");
    // Each row is one less than the number typed: chapter 3 is row 2 and verse 16 is row 15.
    EXPECT_EQ(picker->BookList->currentRow(), John);
    EXPECT_EQ(picker->ChapterList->currentRow(), 2);
    EXPECT_EQ(picker->VerseList->currentRow(), 15);
    EXPECT_EQ(picker->DLText->currentText(), "Joh 3:16");

    // A screen reader reads the lists aloud as they move: they stay put.
    Configur::UserConfiguration.OptScreenReaderMode = true;
    Type(*picker, "Ge 1:1");
    EXPECT_EQ(picker->BookList->currentRow(), John);
    EXPECT_EQ(picker->VerseList->currentRow(), 15);
    EXPECT_EQ(picker->DLText->currentText(), "Ge 1:1");
}

TEST_F(PassagePickerTest, OkOpensAPassageWindowAtTheFirstVerseOfARange)
{
    struct Case {
        QString typed;
        int verse;
    };
    // A range opens at its first verse, so "Ge 1:1-5" must give verse number 1.
    for (const Case &c : {Case{"Ge 1:1-5", Genesis1v1}, Case{"Joh 3:16", John3v16}}) {
        SCOPED_TRACE(c.typed.toStdString());
        form->NewWindowFlg = true;
        auto picker = Picker();
        picker->DLWindow->setChecked(true);
        // The window of the first case stays open during the second, so the check is that the
        // count grows by one, not what the total is.
        const int before = MdiCTL::GetChildCount();
        Type(*picker, c.typed);
        picker->CmdOKClick();
        EXPECT_TRUE(picker->Done);
        ASSERT_EQ(MdiCTL::GetChildCount(), before + 1);
        EXPECT_EQ(MdiCTL::GetActiveChild()->GetNoteNmbr(), c.verse);
        // The window takes a single verse number, but the history keeps the whole text, including
        // the "-5" of the range.
        EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksVerseReference), c.typed);
    }
    EXPECT_TRUE(form->WindowTabModules.contains("KJV"));
}

// Keys typed into the reference box as a user types them, one by one, then
// Enter.
void TypeAndEnter(TShowPass &picker, const QString &text)
{
    // The events go straight to the line edit inside the combo box, which is the widget that
    // handles the typed characters.
    QWidget *box = picker.DLText->lineEdit();
    for (const QChar c : text) {
        // The key code is 0 and the character travels in the event's text, which is what a line
        // edit inserts. This spares a table from characters to key codes.
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &up);
    }
    // Work queued by the typing is finished before Enter arrives, so Enter acts on a settled box.
    QApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QApplication::processEvents();
}

// A longer reference in the history is offered in the drop-down only: the
// typed reference is the one opened, in any case of letters.
TEST_F(PassagePickerTest, TypedReferenceIsOpenedAsTypedWithALongerOneInTheHistory)
{
    const struct {
        const char *history, *typed;
        // The expected verse is a number counted through the whole Bible: 26137 - 15 = 26122 is
        // John 3:1. Had the box completed the text to "Joh 3:16", the window would stand at 26137
        // instead.
        int verse;
    } cases[] = {
        {"Joh 3:16", "Joh 3:1", John3v16 - 15},
        {"Joh 3:16", "joh 3:1", John3v16 - 15},
        {"Ge 1:10", "Ge 1:1", Genesis1v1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Closing the windows of the case before makes the count of 1 and the active window below
        // belong to this case alone.
        MdiCTL::MdiCloseAll(true);
        QApplication::processEvents();
        // The longer reference must be in the history before the picker is made, as the drop-down
        // is checked straight after. Without it there would be nothing to complete to, and the
        // case would prove nothing.
        KeyRtns::KeyPush(QString::fromLatin1(c.history), ksVerseReference);
        auto picker = Picker();
        ASSERT_NE(picker->DLText->findText(QString::fromLatin1(c.history)), -1) << "the history is offered";
        // Unlike most tests here, this one needs a shown and active window, because keyboard focus
        // depends on it.
        picker->show();
        picker->activateWindow();
        // The box is emptied first, since typed keys are inserted into whatever text it already
        // holds.
        picker->DLText->setEditText(QString());
        picker->DLText->setFocus();
        TypeAndEnter(*picker, QString::fromLatin1(c.typed));
        EXPECT_EQ(picker->DLText->currentText(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(picker->Done);
        ASSERT_EQ(MdiCTL::GetChildCount(), 1);
        EXPECT_EQ(MdiCTL::GetActiveChild()->GetNoteNmbr(), c.verse);
        // The history keeps the letters as typed, so "joh 3:1" is not turned into "Joh 3:1".
        EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksVerseReference), QString::fromLatin1(c.typed));
    }
}

TEST_F(PassagePickerTest, ClickingAVerseOpensItAtOnce)
{
    auto picker = Picker();
    Type(*picker, "Joh 3:1");
    picker->VerseList->setCurrentRow(15);
    // The click handler alone must finish the dialog: CmdOKClick is not called. Row 15 of John 3
    // is verse 16.
    picker->VerseListClick();
    EXPECT_TRUE(picker->Done);
    ASSERT_EQ(MdiCTL::GetChildCount(), 1);
    EXPECT_EQ(MdiCTL::GetActiveChild()->GetNoteNmbr(), John3v16);
}

TEST_F(PassagePickerTest, ABadReferenceIsReportedAndPutBackExactlyAsTyped)
{
    auto picker = Picker();
    // A valid reference goes first and leaves the lists at a real verse. OK must still refuse the
    // bad text that follows and not open the verse the lists show.
    Type(*picker, "Joh 3:16");
    // The two leading blanks and the trailing one matter: the text put back is compared with them
    // in place.
    const QString typed = "  Xx 9:9 ";
    Type(*picker, typed);
    picker->CmdOKClick();
    EXPECT_FALSE(picker->Done);
    EXPECT_TRUE(picker->FailFlg);
    EXPECT_EQ(picker->DLText->currentText(), typed);
    EXPECT_TRUE(Shown("The reference is not valid"));
    EXPECT_EQ(MdiCTL::GetChildCount(), 0);
    EXPECT_NE(KeyRtns::KeyGetTopEntry(ksVerseReference), typed.trimmed());
}

TEST_F(PassagePickerTest, TheActiveWindowGivesTheStartingVerse)
{
    // The window has to be open before the picker is made, since the starting verse is taken
    // during its set-up.
    Passage(John3v16);
    auto picker = Picker();
    EXPECT_EQ(picker->BookList->currentRow(), John);
    EXPECT_EQ(picker->ChapterList->currentRow(), 2);
    EXPECT_EQ(picker->VerseList->currentRow(), 15);
    EXPECT_EQ(picker->DLText->currentText(), "Joh 3:16");
}

TEST_F(PassagePickerTest, ANonStandardBibleInTheActiveWindowShowsItsOwnBooks)
{
    const TNotePtr other = Selected(VSN, engine.AddBible("Oth", mcNonStdBible));
    // A standard Bible reads its books from the program's Bible.
    auto plain = Picker();
    EXPECT_EQ(plain->LoadVersion, 0);
    EXPECT_EQ(plain->ModuleList->count(), 2);

    // This makes a window of the second Bible the active one. The picker made next must load its
    // books from that module, where the one made before it, with no window open, used Bible 0.
    MdiCTL::TB_Text(nullptr, John3v16, other, {}, KyvTypes::DataBaseOptions);
    auto picker = Picker();
    EXPECT_EQ(picker->DefaultVersion, other);
    EXPECT_EQ(picker->LoadVersion, other);
    ASSERT_NE(picker->ModuleList->currentItem(), nullptr);
    EXPECT_EQ(picker->ModuleList->currentItem()->text(), "Oth - Oth Version");
    EXPECT_EQ(picker->BookList->currentRow(), John);
}

TEST_F(PassagePickerTest, TheFourPaneLayoutFixesOpenNewWindowOff)
{
    // The flag stays true for all three pickers, so the cleared box comes from the layout alone.
    // The second picker, checked again, shows that the four-pane one did not clear the flag.
    form->NewWindowFlg = true;
    form->MdiWinState = wsKyvStyle;
    auto fourPane = Picker();
    EXPECT_FALSE(fourPane->DLWindow->isChecked());
    EXPECT_FALSE(fourPane->DLWindow->isEnabled());
    form->MdiWinState = wsCustomCascade;
    auto other = Picker();
    EXPECT_TRUE(other->DLWindow->isChecked());
    EXPECT_TRUE(other->DLWindow->isEnabled());
    // In the edit use the two controls are hidden, not just disabled. They are asked relative to
    // the form because it is not shown.
    auto edit = Picker(Msgs::FormEditNotes);
    EXPECT_FALSE(edit->DLWindow->isVisibleTo(edit.get()));
    EXPECT_FALSE(edit->CmdReadMe->isVisibleTo(edit.get()));
}

// With two passage windows the active one is reused, then the first other;
// a locked or minimised one is passed over; a new window when asked for.
TEST_F(PassagePickerTest, RefreshBoxReusesTheActiveWindowThenTheFirstOther)
{
    TMdiChild *first = Passage(Genesis1v1);
    TMdiChild *second = Passage(Genesis1v1 + 1);
    // Opening may reuse: make sure there are two.
    if (first == second) {
        // The flag makes Passage open a further window instead of reusing one, and is put back at
        // once so that later opens may reuse again.
        form->NewWindowFlg = true;
        second = Passage(Genesis1v1 + 1);
        form->NewWindowFlg = false;
    }
    ASSERT_NE(first, second);
    MdiCTL::SetChildActive(second, "test");
    ASSERT_EQ(MdiCTL::GetActiveChild(), second);

    struct Case {
        const char *name;
        bool newWindow;
        bool lockSecond;
        bool minimiseSecond;
        bool lockFirst;
        // Null means that no open window fits. RefreshBox then opens none itself, which is why the
        // count at the end of the test is 3 and not more.
        TMdiChild *expected;
    };
    const Case cases[] = {
        {"the active window", false, false, false, false, second},
        {"a new window is asked for", true, false, false, false, nullptr},
        {"the active one is locked", false, true, false, false, first},
        {"the active one is minimised", false, false, true, false, first},
        {"every window is locked", false, true, false, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Locks and window state are all set anew in each case, so none carries over from the one
        // before.
        second->LockedWindowFlg = c.lockSecond;
        first->LockedWindowFlg = c.lockFirst;
        if (c.minimiseSecond)
            second->Frame()->showMinimized();
        else
            second->Frame()->showNormal();
        QApplication::processEvents();
        // Minimising can pass the activation to another window, so the second one is made active
        // again after the events have run. Each case thus starts from the same active window.
        MdiCTL::SetChildActive(second, "test");
        EXPECT_EQ(TShowPass::RefreshBox(c.newWindow, ctVSN, VSN, John3v16, 0), c.expected);
        // A window that is returned has already been moved to the verse, so the caller need not do
        // it.
        if (c.expected)
            EXPECT_EQ(c.expected->GetNoteNmbr(), John3v16);
    }
    // Both windows are made usable again, so that the null expected next can only come from the
    // differing module.
    second->Frame()->showNormal();
    first->LockedWindowFlg = second->LockedWindowFlg = false;

    // A window of another module code is not reused for this Bible.
    const TNotePtr other = engine.AddBible("Oth", mcNonStdBible);
    EXPECT_EQ(TShowPass::RefreshBox(false, ctVSN, VSN, John3v16, other), nullptr);

    // Through OK: "Open New Window" opens one more.
    auto picker = Picker();
    picker->DLWindow->setChecked(true);
    Type(*picker, "Joh 3:16");
    picker->CmdOKClick();
    // The two windows from the start plus the one opened by OK make 3.
    EXPECT_EQ(Count(ctVSN), 3);
}

TEST_F(PassagePickerTest, AssociatedResourcesOpenTheNoteOnceWithThePassage)
{
    const TNotePtr set = Commentary();
    // The check box takes its state from this flag when the picker is set up, so the flag is set
    // first.
    form->OpenAssociatedResources = true;
    auto picker = Picker();
    EXPECT_TRUE(picker->OpenAssociatedResources->isChecked());
    Type(*picker, "Joh 3:16");
    picker->CmdOKClick();
    EXPECT_TRUE(picker->Done);
    EXPECT_EQ(Count(ctVSN), 1);
    EXPECT_EQ(Count(ctNTS), 1);
    // The note window is looked up by its kind, so the test does not depend on the order in which
    // windows were opened.
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *c = MdiCTL::GetChildren(i); c->FormId == ctNTS) {
            EXPECT_EQ(c->NotePtr, set);
            EXPECT_EQ(c->GetNoteNmbr(), John3v16);
        }

    // View Note lists note sets and opens the note, then the passage, once each.
    auto notes = Picker(Msgs::FormViewNotes);
    EXPECT_EQ(notes->windowTitle(), "View Notes");
    ASSERT_EQ(notes->ModuleList->count(), 1);
    EXPECT_EQ(notes->ModuleList->item(0)->text(), "Com - Commentary");
    Type(*notes, "Joh 3:16");
    notes->CmdOKClick();
    // Both counts stay at 1 because the windows left by the first OK are used again.
    EXPECT_EQ(Count(ctVSN), 1);
    EXPECT_EQ(Count(ctNTS), 1);
}

TEST_F(PassagePickerTest, TheViewCommandsOpenThePickerInTheirUse)
{
    QList<Msgs::TMessageId> uses;
    for (const TMenuItems id : {miViewPassage, miViewNote, miEditNote}) {
        // The command runs the picker as a modal form and does not return until it closes. The
        // timer is therefore queued first: it fires inside the form's own event loop, notes its
        // use and rejects it, without which the test would hang.
        QTimer::singleShot(0, [&] {
            // The last entry is the innermost modal form. With none open the index is -1, for
            // which QList::value gives a default entry, so the cast fails and no use is noted.
            if (auto *picker = qobject_cast<TShowPass *>(VB::ModalForms().value(VB::ModalForms().size() - 1))) {
                uses << picker->FormNo;
                picker->reject();
            }
        });
        form->RunCommand(id);
        QCoreApplication::processEvents();
    }
    // The whole list is compared, so a command that opened no picker or the wrong one shows up, as
    // does a wrong order.
    EXPECT_EQ(uses, QList<Msgs::TMessageId>({Msgs::FormViewPassage, Msgs::FormViewNotes, Msgs::FormEditNotes}));
}

} // namespace PassagePickerTestUnit
