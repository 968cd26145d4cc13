// The passage picker over the main window's fixture folder: the grids at the
// design size, hit tests that land where the paint drew, paging, typing a
// passage, OK into the versions window and an invalid passage refused.
#include "lite/data/db/DataBase.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/dialogs/Form_Passage.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/User.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

namespace {

using LiteTest::MainWindowTest;

// Each test starts with the picker open over the main window and laid out at a fixed size, so the
// cell numbers and tap positions below hold. The tests then tap or type as a user would and read
// the result from the dialog, the settings and the main window.
class PassagePickerTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        form_->ToolBar_ButtonClick(1);
        // The cast is not checked at run time, so the form asked for has to be a TFormPassage.
        picker_ = static_cast<TFormPassage *>(Forms_Modal::Form(mfFormPassage));
        ASSERT_NE(picker_, nullptr);
        ASSERT_TRUE(picker_->isVisible());
        // The dialog at its design size (the main window is never smaller than its own).
        picker_->setGeometry(0, 0, 420, 645);
        // Scale and cell sizes come from the dialog's size, so after the change of geometry they
        // are worked out again before the grids are used.
        picker_->FormRescale();
        picker_->InitializeBooks();
        picker_->InitializeChaptersVerses();
        picker_->SelectionControlChange();
        kjv_ = Paint::Database("KJV");
        ASSERT_NE(kjv_, nullptr);
    }
    // The grid starts at the canvas corner without a margin. With cells of 52 by 51, column 3 of
    // row 6 has its centre at (182, 331.5).
    QPointF Centre(int column, int row, int width, int height) const
    {
        return QPointF(column * width + width / 2.0, row * height + height / 2.0);
    }
    TFormPassage *picker_ = nullptr;
    TDataBase *kjv_ = nullptr;
};

TEST_F(PassagePickerTest, TheBookGridAtTheDesignSize)
{
    EXPECT_EQ(picker_->ScaleWidth, 1.0f);
    EXPECT_EQ(picker_->TabIndex(), 1);
    EXPECT_EQ(picker_->SelectBookCanvas->size(), QSize(420, 515));
    // Eight columns in 420 give 420 / 8 = 52 whole pixels, ten rows in 515 give 51; what is left
    // over belongs to no cell.
    EXPECT_EQ(picker_->BooksPerRow, 8);
    EXPECT_EQ(picker_->BookRows, 10);
    EXPECT_EQ(picker_->BookWidth, 52);
    EXPECT_EQ(picker_->BookHeight, 51);
    EXPECT_EQ(picker_->BookNames.size(), 66);
    EXPECT_EQ(picker_->ScreenPages, 1);
    EXPECT_FALSE(picker_->CmdBookChapterVerse->isVisible());
    // Old Testament in rows 0-4 (row 4 holds books 32-38), row 5 empty, New Testament in rows 6-9.
    const struct {
        // The two Testaments are laid out apart. Book 38 is 4 * 8 + 6, so row 4, column 6; book 65
        // is the 27th of the New Testament, 26 = 3 * 8 + 2, so row 6 + 3 = 9, column 2.
        int book, column, row;
    } cells[] = {{0, 0, 0}, {7, 7, 0}, {8, 0, 1}, {32, 0, 4}, {38, 6, 4}, {39, 0, 6}, {47, 0, 7}, {65, 2, 9}};
    for (const auto &c : cells) {
        // Starting at -1 shows a cell that BookCell did not fill in.
        int column = -1, row = -1;
        ASSERT_TRUE(picker_->BookCell(c.book, column, row)) << c.book;
        EXPECT_EQ(column, c.column) << c.book;
        EXPECT_EQ(row, c.row) << c.book;
        // The hit test lands where the paint drew.
        const QPointF centre = Centre(column, row, picker_->BookWidth, picker_->BookHeight);
        EXPECT_EQ(picker_->SelectBookId(float(centre.x()), float(centre.y())), c.book) << c.book;
    }
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(picker_->SelectBookId(float(column * 52 + 26), float(5 * 51 + 25)), -1) << column;
    // Counting on from Malachi would give book 39 here, but that one starts its own row, so the
    // cell is empty.
    EXPECT_EQ(picker_->SelectBookId(7 * 52 + 26, 4 * 51 + 25), -1); // after Malachi
    // The second argument turns the colouring on; without it book 43 is plain black.
    EXPECT_EQ(Form_Passage::BookColour(0, true), 0xFFFF0000u);
    EXPECT_EQ(Form_Passage::BookColour(43, true), 0xFFFFA500u);
    EXPECT_EQ(Form_Passage::BookColour(43, false), 0xFF000000u);
    EXPECT_FALSE(LiteTest::SavePicture(picker_->grab().toImage(), "passage-picker-books.png").isEmpty());
}

TEST_F(PassagePickerTest, TapsWalkBookChapterAndVerse)
{
    int column = 0, row = 0;
    ASSERT_TRUE(picker_->BookCell(42, column, row)); // John
    // The tap point comes from BookCell, so the test follows the grid if its layout changes.
    QPointF at = Centre(column, row, picker_->BookWidth, picker_->BookHeight);
    QTest::mouseClick(picker_->SelectBookCanvas, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(picker_->TabIndex(), 2);
    EXPECT_EQ(picker_->NumberOfChapters, 21);
    // Nine cells of 46 take 414 of the 420 pixels, and eleven rows fit in 515.
    EXPECT_EQ(picker_->NumbersPerRow, 9);
    EXPECT_EQ(picker_->NumberOfRows, 11);
    EXPECT_EQ(picker_->NumberWidth, 46);
    // Chapter 3: column 2 of row 0.
    QTest::mouseClick(picker_->SelectChapterCanvas, Qt::LeftButton, {}, QPoint(2 * 46 + 23, 23));
    EXPECT_EQ(picker_->TabIndex(), 3);
    EXPECT_EQ(picker_->SelectedChapter, 3);
    // A chapter alone already gives a whole passage, with verse 1 filled in.
    EXPECT_EQ(picker_->InputPassage->currentText(), "Joh 3:1");
    // Verse 16: column 6 of row 1; the tap is OK.
    QTest::mouseClick(picker_->SelectVerseCanvas, Qt::LeftButton, {}, QPoint(6 * 46 + 23, 46 + 23));
    // Row 1, column 6 is number 9 + 6 + 1 = 16, and the tap on it closes the dialog without a
    // separate OK.
    EXPECT_FALSE(picker_->isVisible());
    const int john316 = kjv_->BookChapterVerseToVerseNumber(42, 3, 16, false);
    EXPECT_EQ(Form_Passage::PassageResult.VerseNumber, john316);
    // The check is repeated while events run, since the main window need not have taken over the
    // passage by the time the tap returns.
    QTRY_COMPARE(User::Settings().FCurrentPassage, john316);
    QTRY_VERIFY(form_->PanelCaption->text().startsWith("Joh 3:16"));
}

TEST_F(PassagePickerTest, AOneChapterBookGoesToTheVerseTab)
{
    int column = 0, row = 0;
    ASSERT_TRUE(picker_->BookCell(64, column, row)); // Jude
    const QPointF at = Centre(column, row, picker_->BookWidth, picker_->BookHeight);
    QTest::mouseClick(picker_->SelectBookCanvas, Qt::LeftButton, {}, at.toPoint());
    // With a single chapter there is nothing to choose, so the tap on the book passes over tab 2.
    EXPECT_EQ(picker_->TabIndex(), 3);
    EXPECT_EQ(picker_->NumberOfVerses, 25);
}

TEST_F(PassagePickerTest, OneHundredAndSeventySixVersesOnTwoPages)
{
    // Text put into the box is read at once: it sets book and chapter and brings up the verse tab
    // without a tap.
    picker_->InputPassage->setEditText("Ps 119 1");
    EXPECT_EQ(picker_->TabIndex(), 3);
    EXPECT_EQ(picker_->NumberOfVerses, 176);
    // A page holds 9 * 11 = 99 numbers, so 176 verses need a second one, which starts at 100.
    EXPECT_EQ(picker_->ScreenPages, 2);
    EXPECT_TRUE(picker_->CmdBookChapterVerse->isVisible());
    EXPECT_EQ(picker_->CmdBookChapterVerse->text(), ">>");
    EXPECT_EQ(picker_->SelectChapterVerse(176, 23, 23), 1);
    picker_->CmdBookChapterVerse->click();
    EXPECT_EQ(picker_->ScreenPageNumber, 2);
    EXPECT_EQ(picker_->CmdBookChapterVerse->text(), "<<");
    EXPECT_EQ(picker_->SelectChapterVerse(176, 23, 23), 100);
    // Row 8, column 8 is the 81st cell; on the second page that would be 99 + 81 = 180, more than
    // the 176 there are.
    EXPECT_EQ(picker_->SelectChapterVerse(176, 8 * 46 + 23, 8 * 46 + 23), -1); // past 176
    // With two pages the same button leads there and back, and its text shows the direction of the
    // next click.
    picker_->CmdBookChapterVerse->click();
    EXPECT_EQ(picker_->ScreenPageNumber, 1);
    EXPECT_EQ(picker_->CmdBookChapterVerse->text(), ">>");
}

TEST_F(PassagePickerTest, TypingAPassageAndOk)
{
    picker_->InputPassage->setEditText("Joh 3 16");
    EXPECT_EQ(picker_->TabIndex(), 3);
    EXPECT_EQ(picker_->SelectedBookId, 42);
    EXPECT_EQ(picker_->SelectedChapter, 3);
    EXPECT_EQ(picker_->SelectedVerse, 16);
    picker_->CmdOK->click();
    EXPECT_FALSE(picker_->isVisible());
    const int john316 = kjv_->BookChapterVerseToVerseNumber(42, 3, 16, false);
    // OK rewrites the box in the module's own form of the passage, so "Joh 3 16" doesn't stay as
    // typed.
    EXPECT_EQ(picker_->InputPassage->currentText(), kjv_->VerseNumberToPassage(john316, TDataBase::pfVersionAbbreviation, false));
    // The accepted passage stands first in the history. value(0) gives an empty string for an
    // empty list, so a missing entry fails the comparison instead of stopping the program.
    EXPECT_EQ(User::Settings().InputPassages.value(0), picker_->InputPassage->currentText());
    EXPECT_EQ(User::Settings().UserSettings[TUser::uPassageModuleAbr], "KJV");
    QTRY_COMPARE(User::Settings().FCurrentPassage, john316);
}

// A longer passage in the history stays in the drop-down: the passage typed
// key by key is the one opened.
TEST_F(PassagePickerTest, ATypedPassageIsOpenedAsTypedWithALongerOneInTheHistory)
{
    picker_->InputPassage->addItem(QStringLiteral("Joh 3:16"));
    picker_->InputPassage->setEditText(QString());
    // The keys below go to the line edit, so the dialog must be active and the box must have the
    // focus.
    picker_->activateWindow();
    picker_->InputPassage->setFocus();
    // Sent key by key, because completion acts on typing: at this point the longer entry begins
    // with the same text and could be filled in, which setEditText would not bring about.
    QTest::keyClicks(picker_->InputPassage->lineEdit(), QStringLiteral("Joh 3:1"));
    EXPECT_EQ(picker_->InputPassage->currentText(), "Joh 3:1");
    EXPECT_EQ(picker_->SelectedVerse, 1);
    picker_->CmdOK->click();
    EXPECT_FALSE(picker_->isVisible());
    QTRY_COMPARE(User::Settings().FCurrentPassage, kjv_->BookChapterVerseToVerseNumber(42, 3, 1, false));
}

TEST_F(PassagePickerTest, AnInvalidPassageIsRefusedAndTheDialogStays)
{
    picker_->InputPassage->setEditText("Hezekiah 4:1");
    picker_->CmdOK->click();
    // A refused passage leaves the dialog open with one message that repeats what was typed, so it
    // can be corrected.
    EXPECT_TRUE(picker_->isVisible());
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("The passage is not valid")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("Hezekiah 4:1"));
    picker_->CmdExit->click();
    EXPECT_FALSE(picker_->isVisible());
}

TEST_F(PassagePickerTest, TheCommentaryPickerOpensTheNoteOfAVerse)
{
    // SetUp has opened the passage picker, so it is closed before the main window is used for the
    // other one.
    picker_->CmdExit->click();
    // The commentaries tab is chosen before its picker is asked for, and the picker then offers
    // the set Com.
    form_->SelectWindowsTab(wiCommentaries);
    form_->ToolBar_ButtonClick(3);
    auto *notes = static_cast<TFormPassage *>(Forms_Modal::Form(mfFormPassageNoteset));
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isVisible());
    // The commentary picker is an object of its own, so the selections of the two don't mix.
    EXPECT_NE(notes, picker_);
    EXPECT_EQ(notes->SelectionTabs->tabText(0), "Commentary");
    EXPECT_EQ(notes->VersionList->currentText(), "Com");
    // Books, chapters and verses are the default version's.
    EXPECT_EQ(notes->DefaultDatabase, kjv_);
    notes->InputPassage->setEditText("Joh 3 16");
    notes->CmdOK->click();
    EXPECT_FALSE(notes->isVisible());
    const int john316 = kjv_->BookChapterVerseToVerseNumber(42, 3, 16, false);
    // The result pairs the commentary's database with a passage counted in the default Bible, from
    // which the verse number below is taken as well.
    EXPECT_EQ(Form_Passage::PassageResult.Database, Paint::Database("Com"));
    EXPECT_EQ(User::Settings().UserSettings[TUser::uCommentaryModuleAbr], "Com");
    QTRY_COMPARE(form_->FindCurrentWindow(), wiCommentaries);
    QTRY_VERIFY(form_->PanelCaption->text().startsWith("Joh 3:16"));
    // Opening a note also makes its verse the current passage.
    EXPECT_EQ(User::Settings().FCurrentPassage, john316);
}

} // namespace
