// The search dialog over the main window's fixture folder, offscreen: the
// operator buttons, the mode, blanks only as Exit, named ranges, bounds kept
// inside the module, the range list of non-Bible modules, a bound picked
// with the passage picker and the search run into the search window, and an
// empty result reported.
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/dialogs/Form_Passage.h"
#include "lite/ui/dialogs/Form_Search.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/User.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Every test starts with the dialog already open on the KJV. The database and dialog pointers are
// borrowed and not deleted here; a test that closes the dialog opens it again through the tool bar
// before using it further.
class SearchDialogTest : public LiteTest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // An assertion that failed in the base set-up returns only from there; without this check
        // the code below would use a window that may not be open.
        if (HasFatalFailure())
            return;
        kjv_ = Paint::Database("KJV");
        ASSERT_NE(kjv_, nullptr);
        form_->ToolBar_ButtonClick(6);
        search_ = static_cast<TFormSearch *>(Forms_Modal::Form(mfFormSearch));
        ASSERT_NE(search_, nullptr);
        ASSERT_TRUE(search_->isVisible());
        ASSERT_EQ(search_->SearchDatabase, kjv_);
    }
    // Sets the whole text at once, without key presses, so completion from the history plays no
    // part. The test of the histories sends single keys for that reason.
    void Type(const QString &text) { search_->SearchText->setEditText(text); }
    int V(int b, int c, int v) const { return kjv_->BookChapterVerseToVerseNumber(b, c, v, false); }
    // The range list's entry: 0 and 1 pick the bounds, then the named ranges.
    void PickRange(int row)
    {
        QListWidgetItem *item = search_->SearchRanges->item(row);
        ASSERT_NE(item, nullptr);
        search_->SearchRanges->setCurrentRow(row);
        // Setting the current row doesn't send itemClicked, the signal of a real click, so it is
        // sent by hand.
        emit search_->SearchRanges->itemClicked(item);
    }

    TDataBase *kjv_ = nullptr;
    TFormSearch *search_ = nullptr;
};

TEST_F(SearchDialogTest, OperatorButtonsAndTheMode)
{
    EXPECT_EQ(search_->windowTitle(), "Search");
    EXPECT_EQ(search_->CmdAnd->text(), "&& And"); // shown as "& And"
    // The two operators read otherwise than Valdrune reads them say how.
    EXPECT_TRUE(search_->CmdNot->toolTip().contains("finds nothing here")) << search_->CmdNot->toolTip().toStdString();
    EXPECT_TRUE(search_->CmdProximity->toolTip().contains("read as \"&\" here"))
        << search_->CmdProximity->toolTip().toStdString();
    struct Case {
        const char *typed;
        bool phrase;
        QPushButton *TFormSearch::*button;
        const char *expected;
    };
    // In word mode "*" joins the word before it, in phrase mode it stands as a word of its own.
    // The other operators are set off by blanks, and a blank already typed isn't doubled: "love "
    // with Or gives "love | ". The last case starts in word mode, so the phrase mode checked after
    // the loop can only come from its button.
    const Case cases[] = {
        {"lov", false, &TFormSearch::CmdWildWord, "lov*  "},
        {"love", true, &TFormSearch::CmdWildWord, "love * "},
        {"", true, &TFormSearch::CmdWildWord, "*"},
        {"love", false, &TFormSearch::CmdAnd, "love & "},
        {"love ", false, &TFormSearch::CmdOr, "love | "},
        {"love", false, &TFormSearch::CmdNot, "love ~ "},
        {"love", false, &TFormSearch::CmdProximity, "love @ "},
        {"l", false, &TFormSearch::CmdWildCharacter, "l? "},
        {"in the", false, &TFormSearch::CmdAnyWords, "in the ... "},
    };
    for (const Case &c : cases) {
        // The button toggles, so it is clicked only when the mode differs from the one the case
        // needs.
        if (search_->PhraseMode() != c.phrase)
            search_->CmdSearchWordPhrase->click();
        ASSERT_EQ(search_->PhraseMode(), c.phrase);
        Type(c.typed);
        (search_->*c.button)->click();
        EXPECT_EQ(search_->SearchText->currentText(), c.expected) << c.typed;
        // The cursor stands behind the inserted text, ready for the next word. The expected texts
        // are plain ASCII, so their byte length is also the cursor position.
        EXPECT_EQ(search_->SearchText->lineEdit()->cursorPosition(), int(strlen(c.expected))) << c.typed;
    }
    // "..." switches to phrase mode.
    EXPECT_TRUE(search_->PhraseMode());
    EXPECT_EQ(search_->CmdSearchWordPhrase->text(), search_->SearchPhraseButtonText);
    search_->CmdSearchWordPhrase->click();
    EXPECT_EQ(search_->CmdSearchWordPhrase->text(), search_->SearchWordButtonText);
    EXPECT_FALSE(LiteTest::SavePicture(search_->grab().toImage(), "search-dialog.png").isEmpty());
}

// Opened from the tool bar before the pointer was on a word, the dialog has
// no search text: never the number of the top verse.
TEST_F(SearchDialogTest, TheToolBarOpensItWithoutAVerseNumber)
{
    // The set-up has opened the dialog from the tool bar without moving the pointer, so the text
    // can be checked at once.
    EXPECT_EQ(search_->SearchText->currentText(), QString());
}

TEST_F(SearchDialogTest, BlanksOnlyActAsExitAndEscapeExits)
{
    // Taken before the blanks are entered, to show that neither way out stores a new search text.
    const QString before = User::Settings().GetCurrentSearchText();
    Type("   ");
    search_->CmdSearch->click();
    EXPECT_FALSE(search_->isVisible());
    // Closing lets go of the module; opening the dialog sets it again.
    EXPECT_EQ(search_->SearchDatabase, nullptr);
    EXPECT_EQ(User::Settings().GetCurrentSearchText(), before);

    form_->ToolBar_ButtonClick(6);
    ASSERT_TRUE(search_->isVisible());
    QTest::keyClick(search_, Qt::Key_Escape);
    EXPECT_FALSE(search_->isVisible());
    EXPECT_EQ(User::Settings().GetCurrentSearchText(), before);
}

TEST_F(SearchDialogTest, NamedRangesAndBoundsInsideTheModule)
{
    // Entries 2.. are the named ranges; «Mt-Joh» is the fifth.
    ASSERT_EQ(search_->SearchRanges->item(6)->text(), "Gospels");
    PickRange(6);
    // The range runs from the first verse of Matthew to the last of John, books 39 to 42 counted
    // from 0.
    EXPECT_EQ(search_->LowerVerseRange, V(39, 1, 1));
    EXPECT_EQ(search_->UpperVerseRange, V(42, 21, 25));
    EXPECT_EQ(search_->SearchRange->currentText(), "Mt 1:1 - Joh 21:25");
    EXPECT_EQ(search_->SearchRangeCopy->text(), "Mt 1:1 - Joh 21:25");
    // The click leaves no row selected: the list serves as a menu, and the range text shows the
    // choice.
    EXPECT_EQ(search_->SearchRanges->currentRow(), -1);

    struct Case {
        int lower, upper, expectedLower, expectedUpper;
    };
    // Both bounds are first held within 1 to 31102, and an upper bound below the lower one is
    // raised to it: 500 and 400 become 500 and 500, while 35000 and 40000 both end at 31102.
    for (const Case &c : {Case{1, 40000, 1, 31102}, Case{500, 400, 500, 500}, Case{35000, 40000, 31102, 31102},
                          Case{-1, -1, 1, 1}}) {
        search_->LowerVerseRange = c.lower;
        search_->UpperVerseRange = c.upper;
        // This call writes the corrected bounds back into the two fields, not only into the text.
        search_->FormatSearchRange();
        EXPECT_EQ(search_->LowerVerseRange, c.expectedLower) << c.lower << " " << c.upper;
        EXPECT_EQ(search_->UpperVerseRange, c.expectedUpper) << c.lower << " " << c.upper;
    }
    // A range typed as text.
    search_->SearchRange->setEditText("Ge 2:1 - Ex 1:1");
    EXPECT_EQ(search_->LowerVerseRange, V(0, 2, 1));
    EXPECT_EQ(search_->UpperVerseRange, V(1, 1, 1));
}

TEST_F(SearchDialogTest, ANonBibleModuleDisablesTheRangeList)
{
    // findText gives -1 for a missing entry, and setting that index would clear the choice.
    ASSERT_GE(search_->SearchModule->findText("Nsb"), 0);
    search_->SearchModule->setCurrentIndex(search_->SearchModule->findText("Nsb"));
    EXPECT_EQ(search_->SearchDatabase, Paint::Database("Nsb"));
    EXPECT_FALSE(search_->SearchRanges->isEnabled());
    // Its verses have no passage names: the range reads as verse numbers.
    const int total = Paint::Database("Nsb")->Version.TotalVerses();
    // The whole module is chosen after the switch, so the old KJV bounds don't carry over.
    EXPECT_EQ(search_->SearchRange->currentText(), "1 - " + QString::number(total));
    search_->SearchRange->setEditText("2 - 3");
    EXPECT_EQ(search_->LowerVerseRange, 2);
    EXPECT_EQ(search_->UpperVerseRange, 3);
    search_->SearchModule->setCurrentIndex(search_->SearchModule->findText("Mks"));
    EXPECT_TRUE(search_->SearchRanges->isEnabled());
    // Back on a Bible, the range is again the whole module and not the 2 to 3 typed for the other
    // one.
    EXPECT_EQ(search_->LowerVerseRange, 1);
    EXPECT_EQ(search_->UpperVerseRange, Paint::Database("Mks")->Version.TotalVerses());
}

TEST_F(SearchDialogTest, APickedBoundThenSearchRunsTheSearch)
{
    PickRange(0);
    // The lower bound has a picker form of its own, apart from the one the tool bar opens.
    auto *picker = static_cast<TFormPassage *>(Forms_Modal::Form(mfFormPassageSearchLower));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), search_->LowerRangeCaption);
    picker->InputPassage->setEditText("Joh 3:1");
    picker->CmdOK->click();
    // The wait lets the event loop run, so the bound may arrive after the click has returned.
    QTRY_COMPARE(search_->LowerVerseRange, V(42, 3, 1));
    EXPECT_TRUE(search_->isVisible());
    EXPECT_TRUE(search_->SearchRange->currentText().startsWith("Joh 3:1 - "));

    Type("love");
    // The mode is set explicitly, so the test doesn't depend on the one the dialog opened with.
    if (search_->PhraseMode())
        search_->CmdSearchWordPhrase->click();
    QTest::keyClick(search_, Qt::Key_Return);
    EXPECT_FALSE(search_->isVisible());
    TPaint *results = nullptr;
    // The painter is looked up again on each try, as it may not exist yet when the dialog closes;
    // the null check comes before its verses are read.
    QTRY_VERIFY((results = form_->FindPaintClass(wiSearch)) && results->SearchVerses.value(0) > 0);
    EXPECT_EQ(form_->FindCurrentWindow(), wiSearch);
    EXPECT_EQ(results->OriginalCaption, "love");
    // Element 0 is the count, so element 1 is the first found verse. It must not lie before the
    // picked bound.
    EXPECT_GE(results->SearchVerses.value(1), V(42, 3, 1));
    EXPECT_EQ(User::Settings().GetCurrentSearchText(), "love");
    // The shown verses start in John, "love" highlighted.
    EXPECT_TRUE(results->ChapterText.contains(QStringLiteral("\uFF57Joh ")));
    EXPECT_FALSE(results->ChapterText.contains(QStringLiteral("\uFF57Ge ")));
    EXPECT_TRUE(results->ChapterText.contains(QChar(Global::FC::KyvBoldUnderline) + QStringLiteral("love") +
                                              QChar(Global::FC::KyvBoldUnderline)));
    QTRY_VERIFY(form_->PanelCaption->text().contains("love"));
    EXPECT_FALSE(LiteTest::SavePicture(form_->grab().toImage(), "search-results.png").isEmpty());
}

// Longer entries of the histories stay in the drop-downs: the pattern and
// the range typed key by key are the ones searched.
TEST_F(SearchDialogTest, TheTypedPatternAndRangeAreSearchedAsTypedWithLongerOnesInTheHistory)
{
    // An editable combo box completes typed text from its entries. "Ge 2:1 - Ex 1:1" begins this
    // longer entry, so a completion would move the upper bound from Exodus 1:1 to 1:10.
    search_->SearchRange->addItem(QStringLiteral("Ge 2:1 - Ex 1:10"));
    search_->SearchText->addItem(QStringLiteral("loved"));
    search_->activateWindow();
    search_->SearchRange->setEditText(QString());
    QTest::keyClicks(search_->SearchRange->lineEdit(), QStringLiteral("Ge 2:1 - Ex 1:1"));
    EXPECT_EQ(search_->SearchRange->currentText(), "Ge 2:1 - Ex 1:1");
    // The bound follows the typed text, not the longer entry.
    EXPECT_EQ(search_->UpperVerseRange, V(1, 1, 1));
    Type(QString());
    search_->SearchText->setFocus();
    QTest::keyClicks(search_->SearchText->lineEdit(), QStringLiteral("love"));
    EXPECT_EQ(search_->SearchText->currentText(), "love");
    if (search_->PhraseMode())
        search_->CmdSearchWordPhrase->click();
    QTest::keyClick(search_, Qt::Key_Return);
    EXPECT_FALSE(search_->isVisible());
    // The stored text is the one that was searched: "love", not the "loved" of the history.
    EXPECT_EQ(User::Settings().GetCurrentSearchText(), "love");
}

// A Bible the dialog offers that has no sub-tab (not among the favourites)
// gets one, and its results show there.
TEST_F(SearchDialogTest, ABibleWithoutASubTabGetsOne)
{
    // The set-up has left the dialog open; it is closed before the sub-tabs change and opened
    // again on the new ones.
    search_->close();
    form_->ConfigureTabs({"KJV", "Com"});
    // The commentary gets no sub-tab in the search window, so the KJV stands there alone.
    ASSERT_EQ(SubTabs(wiSearch), QStringList{"KJV"});
    form_->ToolBar_ButtonClick(6);
    ASSERT_TRUE(search_->isVisible());
    const int mks = search_->SearchModule->findText("Mks", Qt::MatchStartsWith);
    ASSERT_GE(mks, 0) << "the dialog offers every Bible of the catalogue";
    search_->SearchModule->setCurrentIndex(mks);
    Type("beginning");
    if (search_->PhraseMode())
        search_->CmdSearchWordPhrase->click();
    // The boxes shown so far are counted, so the last check can prove that neither the search nor
    // the new sub-tab raised one.
    const int shown = int(LiteTest::ShownTexts(**dialogs_).size());
    search_->CmdSearch->click();
    TPaint *results = nullptr;
    QTRY_VERIFY((results = form_->FindPaintClass(wiSearch)) && results->SearchVerses.value(0) > 0);
    EXPECT_EQ(form_->FindModuleAbr(wiSearch), "Mks");
    // The new sub-tab is added behind the present one, which stays.
    EXPECT_EQ(SubTabs(wiSearch), (QStringList{"KJV", "Mks"}));
    EXPECT_EQ(results->SearchVerses.value(0), 1);
    EXPECT_EQ(int(LiteTest::ShownTexts(**dialogs_).size()), shown) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

// A search that finds nothing is told in an information box, and the
// sub-tab keeps the results it showed, also when it is painted again.
TEST_F(SearchDialogTest, AnEmptyResultIsReportedAndThePageStays)
{
    Type("Laadah");
    search_->CmdSearch->click();
    TPaint *results = nullptr;
    QTRY_VERIFY((results = form_->FindPaintClass(wiSearch)) && results->SearchVerses.value(0) > 0);
    const QList<qint32> verses = results->SearchVerses;
    // One verse is found, 1 Chronicles 4:21, as book 12 counted from 0. Verses and page are copied
    // here, because the painter itself is looked at again after the second search.
    EXPECT_EQ(verses, (QList<qint32>{1, V(12, 4, 21)}));
    const QString page = results->ChapterText;
    ASSERT_TRUE(page.contains("Laadah")) << page.toStdString();

    const int shown = int(LiteTest::ShownTexts(**dialogs_).size());
    form_->ToolBar_ButtonClick(6);
    search_ = static_cast<TFormSearch *>(Forms_Modal::Form(mfFormSearch));
    ASSERT_NE(search_, nullptr);
    Type("zzyzx");
    search_->CmdSearch->click();
    // The box may come only after the click has returned, so the test waits until the count rises.
    QTRY_VERIFY(LiteTest::ShownTexts(**dialogs_).size() > shown);
    const Platform::TDialogRequest &box = (**dialogs_).Shown().last();
    EXPECT_EQ(box.Type, Platform::TDialogType::Information);
    EXPECT_TRUE(box.Text.contains("Nothing was found for the search.")) << box.Text.toStdString();
    EXPECT_TRUE(box.Text.contains("zzyzx")) << box.Text.toStdString();
    EXPECT_EQ(results->SearchVerses, verses);
    EXPECT_EQ(results->ChapterText, page);
    // Painting again must neither repeat the empty search nor clear the page; the count below
    // allows the one box already shown.
    form_->CanvasRefresh();
    EXPECT_EQ(results->SearchVerses, verses);
    EXPECT_EQ(results->ChapterText, page);
    EXPECT_EQ(int(LiteTest::ShownTexts(**dialogs_).size()), shown + 1);

    // The next start shows the page of the search that found it, not the
    // search that found nothing; the typed text stays in the history.
    form_->CloseForm();
    // The old window is destroyed before the new one is built. Assigning the new one directly
    // would construct it while the old one still exists.
    form_.reset();
    form_ = std::make_unique<TFormMain>();
    form_->FormCreate();
    ASSERT_TRUE(form_->FormOpen);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    ASSERT_NE(form_->SelectWindowsTabForModule(wiSearch, "KJV"), nullptr);
    form_->CanvasRefresh();
    // A new pointer is needed, as the earlier painter belonged to the window that is gone.
    TPaint *again = nullptr;
    QTRY_VERIFY((again = form_->FindPaintClass(wiSearch)) && again->SearchVerses.value(0) > 0);
    EXPECT_EQ(again->SearchVerses, verses);
    EXPECT_TRUE(again->ChapterText.contains("Laadah")) << again->ChapterText.toStdString();
    // The current search text is the last one that found something, which is what the page is
    // rebuilt from; the history below holds the last one typed.
    EXPECT_EQ(User::Settings().GetCurrentSearchText(), "Laadah");
    bool phrase = false;
    int low = 0, high = 0;
    QStringList ranges, texts;
    QString module;
    // Fills all six variables from the stored settings; only the history of texts is checked, with
    // the latest first.
    User::Settings().FormSearchLoad(phrase, low, high, ranges, texts, module);
    EXPECT_EQ(texts.value(0), "zzyzx") << "the typed text is offered again";
    EXPECT_EQ(int(LiteTest::ShownTexts(**dialogs_).size()), shown + 1) << "no box at the start";
}

} // namespace
