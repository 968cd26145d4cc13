// The range dialog and the word wheel on the King James module.
#include "search/tests/SearchKjvFixture.h"
#include "search/ui/SetRanges.h"
#include "search/ui/WordWheel.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "engine/DLLSrch.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

using SearchRangeTest = SearchKjvFixture;
// A TEST_P body runs once for each value instantiated here, so the single value gives each test
// below one run.
INSTANTIATE_TEST_SUITE_P(Frame, SearchRangeTest, ::testing::Values(false));

// The verses a range text reads back as, through the engine's range parser.
std::pair<int, int> SearchRangeTestReadBack(const QString &text)
{
    // Both ends start at 0, which is no verse number. EXPECT_TRUE does not stop the helper, so a
    // failed parse is reported with its text and the caller still compares whatever pair comes
    // back.
    int first = 0, last = 0;
    EXPECT_TRUE(DLLCalls::SearchRg(VSN, 0, text, Msgs::GetMessage(Msgs::ControlDefaultBibleRanges), first, last))
        << text.toStdString();
    return {first, last};
}

TEST_P(SearchRangeTest, TestamentsAndTheWholeBible)
{
    TSetRanges dialog;
    QString range;
    // Starts true so that the check after FormInit proves the dialog clears it on opening. Only OK
    // sets it again.
    bool ok = true;
    dialog.FormInit(range, 0, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(dialog.FromBook->count(), 66);
    EXPECT_TRUE(dialog.RangeNT->isEnabled());
    // Each button's handler is called through a member pointer. The Old Testament ends at verse
    // 23145, so the New begins at 23146 and the two ranges meet without a gap or an overlap.
    const struct {
        void (TSetRanges::*click)();
        int first, last;
    } cases[] = {
        {&TSetRanges::RangeNTClick, 23146, 31102},
        {&TSetRanges::RangeOTClick, 1, 23145},
        {&TSetRanges::RangeBibleClick, 1, 31102},
    };
    // The dialog's text is compared by the verses it parses to, not by its wording, so the
    // spelling of a range may change as long as the engine reads it the same way.
    for (const auto &c : cases) {
        (dialog.*c.click)();
        EXPECT_EQ(SearchRangeTestReadBack(dialog.SelectedRangeText()), std::make_pair(c.first, c.last))
            << dialog.SelectedRangeText().toStdString();
    }
    // The loop ended on the whole Bible, so another choice is made before OK. CmdOKClick takes no
    // arguments: it writes to the range and flag handed to FormInit, and both must still exist
    // when it runs.
    dialog.RangeNTClick();
    dialog.CmdOKClick();
    EXPECT_TRUE(ok);
    EXPECT_EQ(SearchRangeTestReadBack(range), std::make_pair(23146, 31102));
}

TEST_P(SearchRangeTest, BooksAndChaptersKeepTheRangeInOrder)
{
    TSetRanges dialog;
    QString range = QStringLiteral("Exo 3:4 - Exo 4:2");
    bool ok = false;
    dialog.FormInit(range, 0, ok);
    EXPECT_EQ(SearchRangeTestReadBack(dialog.SelectedRangeText()),
              std::make_pair(Verse(QStringLiteral("Exo 3:4")), Verse(QStringLiteral("Exo 4:2"))));
    // The counts follow the opening reference: Exodus has 40 chapters and its chapter 3 has 22
    // verses.
    EXPECT_EQ(dialog.FromChapter->count(), 40);
    EXPECT_EQ(dialog.FromVerse->count(), 22);

    // A to-book before the from-book moves the from-lists to the start of it.
    dialog.ToBook->setCurrentRow(0);
    // Rows count from 0, so row 0 is Genesis and row 64 below is Jude. The test selects the row
    // and then calls the handler itself, which is what brings the other lists into line.
    dialog.ToBookClick();
    EXPECT_EQ(SearchRangeTestReadBack(dialog.SelectedRangeText()),
              std::make_pair(1, Verse(QStringLiteral("Gen 50:26"))));

    // A from-book after the to-book moves the to-lists to its end.
    dialog.FromBook->setCurrentRow(64);
    dialog.FromBookClick();
    EXPECT_EQ(SearchRangeTestReadBack(dialog.SelectedRangeText()),
              std::make_pair(Verse(QStringLiteral("Jude 1")), Verse(QStringLiteral("Jude 25"))));

    // In one book a to-chapter before the from-chapter moves the from-chapter.
    dialog.FromBook->setCurrentRow(1);
    // Both books are set to Exodus first, so that the chapter steps alone decide the result. Row 9
    // is chapter 10 and row 2 is chapter 3: choosing 3 as the end pulls the start back from 10 to
    // 3, giving the whole chapter, 3:1 to 3:22.
    dialog.FromBookClick();
    dialog.ToBook->setCurrentRow(1);
    dialog.ToBookClick();
    dialog.FromChapter->setCurrentRow(9);
    dialog.FromChapterClick();
    dialog.ToChapter->setCurrentRow(2);
    dialog.ToChapterClick();
    EXPECT_EQ(SearchRangeTestReadBack(dialog.SelectedRangeText()),
              std::make_pair(Verse(QStringLiteral("Exo 3:1")), Verse(QStringLiteral("Exo 3:22"))));
    // Leaving without OK must keep the caller's text as it was passed in, despite all the
    // selections made since.
    dialog.CmdExitClick();
    EXPECT_FALSE(ok);
    EXPECT_EQ(range, QStringLiteral("Exo 3:4 - Exo 4:2"));
}

TEST_P(SearchRangeTest, AnUnreadableRangeOpensOnTheFirstVerse)
{
    TSetRanges dialog;
    QString range = QStringLiteral("no such range");
    bool ok = false;
    dialog.FormInit(range, 0, ok);
    // Both ends fall on verse 1, so unreadable text yields a one-verse range and not the whole
    // Bible.
    EXPECT_EQ(SearchRangeTestReadBack(dialog.SelectedRangeText()), std::make_pair(1, 1));
}

TEST_P(SearchRangeTest, FailedWordReplacement)
{
    // An empty result means nothing was replaced: the failed word is empty or, as in "lovvs", is
    // only part of a word. Matching ignores case and only the first match changes. A word after
    // other text gains a second space before it, while the outer spaces of " lovv lovv " are
    // dropped.
    const struct {
        const char *text, *failed, *chosen, *result;
    } cases[] = {
        {"lovv", "lovv", "love", "love"},
        {"God lovv world", "lovv", "love", "God  love world"},
        {" lovv lovv ", "lovv", "love", "love lovv"},
        {"lovvs", "lovv", "love", ""},
        {"God lovv", "Lovv", "love", "God  love"},
        {"God", "", "love", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WordWheel::ReplaceFailedWord(QString::fromUtf8(c.text), QString::fromUtf8(c.failed),
                                               QString::fromUtf8(c.chosen)),
                  QString::fromUtf8(c.result))
            << c.text;
}

TEST_P(SearchRangeTest, TheWheelOffersSoundAlikesAndSearchesAgain)
{
    TVerseListArray hits{0};
    // The failed search has to come first: it leaves the word in Parserr, and FormInit is given no
    // word of its own.
    ASSERT_NE(DLLSrch::SearchWd(VSN, 0, {}, QStringLiteral("lovv"), hits), DLLSrch::srFound);
    ASSERT_EQ(DLLCalls::Parserr().compare(QStringLiteral("lovv"), Qt::CaseInsensitive), 0);
    host->search_text = QStringLiteral("lovv");
    WordWheel::TWordWheel wheel;
    bool picked = true;
    wheel.FormInit(VSN, 0, picked);
    EXPECT_FALSE(picked);
    // MatchFixedString ignores case, so "love" also finds the entry "Love".
    const QList<QListWidgetItem *> love = wheel.WWList->findItems(QStringLiteral("love"), Qt::MatchFixedString);
    QStringList offered;
    for (int i = 0; i < wheel.WWList->count(); ++i)
        offered << wheel.WWList->item(i)->text();
    // An assertion, because love[0] is used below. The offered words are gathered only for this
    // failure message.
    ASSERT_EQ(love.size(), 1) << offered.join(u' ').toStdString();
    EXPECT_TRUE(wheel.windowTitle().endsWith(QStringLiteral(" <") + DLLCalls::Parserr() + u'>'));
    wheel.WWList->setCurrentItem(love[0]);
    wheel.WWListClick();
    // The module's word list keeps its words with a capital.
    EXPECT_EQ(wheel.WWText->text(), QStringLiteral("Love"));
    // OK puts the word from the edit box in place of the failed one within the host's search text.
    wheel.CmdOKClick();
    EXPECT_TRUE(picked);
    EXPECT_EQ(host->search_text, QStringLiteral("Love"));
    // Reset so that the count checked below can come only from the second search.
    hits = {0};
    ASSERT_EQ(DLLSrch::SearchWd(VSN, 0, {}, host->search_text, hits), DLLSrch::srFound);
    // "scripts/bench search" finds "love" in 280 verses of this module.
    EXPECT_EQ(hits[0], 280);
}

TEST_P(SearchRangeTest, AWildcardWordGetsNoProposals)
{
    TVerseListArray hits{0};
    ASSERT_NE(DLLSrch::SearchWd(VSN, 0, {}, QStringLiteral("*qqzx"), hits), DLLSrch::srFound);
    const QString failed = DLLCalls::Parserr();
    // The remaining checks need a failed word that keeps its leading asterisk, so the test is
    // skipped if the engine reports it in another form.
    if (!failed.startsWith(u'*'))
        GTEST_SKIP() << "the engine names the failed wildcard as " << failed.toStdString();
    WordWheel::TWordWheel wheel;
    bool picked = true;
    wheel.FormInit(VSN, 0, picked);
    EXPECT_FALSE(wheel.WWList->isEnabled());
    EXPECT_EQ(wheel.WWText->text(), failed);
    // Typing another word and OK replaces the failed one with it.
    host->search_text = failed + QStringLiteral(" God");
    wheel.WWText->setText(QStringLiteral("love"));
    wheel.CmdOKClick();
    EXPECT_TRUE(picked);
    EXPECT_EQ(host->search_text, QStringLiteral("love God"));
}

} // namespace
