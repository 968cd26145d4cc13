// The painters and the passage producer over the King James module of the
// fixture step: the verse slices, their labels, the key moves between
// chapters, painting only on a change, and the verse-list captions.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Format.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/user/User.h"
#include "lite/ui/text/Producers.h"
#include "lite/ui/text/TextBoxEx.h"

#include <memory>

namespace {

using LiteTest::TextTest;

// All tests share one King James database, opened once for the suite, while canvas, tab and hooks
// are set up anew for each test. Painters reach the database and the canvas only through the
// hooks, so these must be in place before a painter is made.
class PaintTest : public TextTest {
protected:
    static void SetUpTestSuite()
    {
        kjv_ = new TDataBase;
        // A module that doesn't open leaves a null pointer, which SetUp turns into a clear failure
        // of each test.
        if (!kjv_->Open(LiteTest::FixturesDir() + "/KJV")) {
            delete kjv_;
            kjv_ = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete kjv_;
        kjv_ = nullptr;
    }
    void SetUp() override
    {
        TextTest::SetUp();
        // An ASSERT in the base SetUp leaves only that function, so a failure there has to be
        // asked for before going on.
        if (HasFatalFailure())
            return;
        ASSERT_NE(kjv_, nullptr) << "the fixture step's KJV module";
        // With this size the hook below gives a writing area from (5, 5) to (445, 542).
        canvas_.SetSize(QSize(450, 547));
        Paint::Initialize();
        TextBox::Hooks().FindDatabase = [](const QString &) { return kjv_; };
        // The area is worked out at each call from the canvas as it then is, so a test can resize
        // canvas_ and the next paint sees it.
        Paint::Hooks().WindowInfo = [this](TWindowId id) {
            TWindow window;
            window.WindowId = id;
            window.Canvas = &canvas_;
            window.WritingArea = QRectF(QPointF(5, 5), QPointF(canvas_.Size().width() - 5, canvas_.Size().height() - 5));
            return window;
        };
    }
    void TearDown() override
    {
        // The hooks are global and one of them holds this fixture's address, so they are emptied
        // before the fixture goes.
        TextBox::Hooks() = TextBox::THooks{};
        Paint::Hooks() = Paint::THooks{};
        TextTest::TearDown();
    }
    // Books count from 0, chapters and verses from 1: V(Genesis, 1, 1) is 1.
    static int V(int book, int chapter, int verse) { return kjv_->BookChapterVerseToVerseNumber(book, chapter, verse, false); }
    // A verse label stands between two highlight marks, so half the number of marks is the number
    // of verses.
    static int VersesIn(const QString &text) { return int(text.count(QChar(Global::FC::VerseHighlight))) / 2; }

    static TDataBase *kjv_;
    TCanvas canvas_;
    // A painter enters itself in the tab's Tag, so painters alive at the same time for different
    // windows need a tab each.
    TTabItem tab_;
};

TDataBase *PaintTest::kjv_ = nullptr;

// Positions in the module's list of books, counted from 0.
constexpr int Genesis = 0, Exodus = 1, Psalms = 18, John = 42, Revelation = 65;

TEST_F(PaintTest, PassageSlices)
{
    // start and end bound the text that is loaded; first and last are the chapter's own verses
    // within it.
    struct TCase {
        const char *name;
        int verse, start, first, last, end; // end: the slice's last verse
    };
    // A slice is the chapter with two verses before it and 19 after it, cut off at the ends of the
    // module. After Psalm 116:19 come the 2 verses of Psalm 117 and 17 of Psalm 118, so it ends at
    // 118:17; before Genesis 1:1 and after Revelation 22:21 there is nothing to add.
    const TCase cases[] = {
        {"the module's first verse", V(Genesis, 1, 1), 1, 1, V(Genesis, 1, 31), V(Genesis, 2, 19)},
        {"verse 1 loads two verses before", V(Genesis, 2, 1), V(Genesis, 1, 30), V(Genesis, 2, 1), V(Genesis, 2, 25),
         V(Genesis, 3, 19)},
        {"inside the chapter the same slice", V(Genesis, 2, 7), V(Genesis, 1, 30), V(Genesis, 2, 1), V(Genesis, 2, 25),
         V(Genesis, 3, 19)},
        {"19 verses over two short chapters", V(Psalms, 116, 1), V(Psalms, 115, 17), V(Psalms, 116, 1),
         V(Psalms, 116, 19), V(Psalms, 118, 17)},
        {"the last chapter loads to the end", V(Revelation, 22, 3), V(Revelation, 21, 26), V(Revelation, 22, 1),
         V(Revelation, 22, 21), V(Revelation, 22, 21)},
        {"John 3", V(John, 3, 16), V(John, 2, 24), V(John, 3, 1), V(John, 3, 36), V(John, 4, 19)},
    };
    // The last slice depends on the module ending at this number; another verse count would make
    // the case meaningless.
    ASSERT_EQ(V(Revelation, 22, 21), 31102);
    for (const TCase &c : cases) {
        // A new painter for each case, so that no slice is left over from the case before.
        TPaint paint(QStringLiteral("KJV"), DBVersionText::ntVSN, wiVersions, &tab_);
        ASSERT_TRUE(Producers::ProcessPassage(paint, kjv_, c.verse, false));
        EXPECT_EQ(paint._VerseLoadLow, c.start) << c.name;
        EXPECT_EQ(paint.TextBoxEx->StartingVerseNumber, c.start) << c.name;
        // Two fields of nearly the same name differ: the painter's _VerseLoadLow is the start of
        // the slice, the text box's VerseLoadLow is the first verse of the chapter. For Genesis 2
        // they are 1:30 and 2:1.
        EXPECT_EQ(paint.TextBoxEx->VerseLoadLow, c.first) << c.name;
        EXPECT_EQ(paint.TextBoxEx->VerseLoadHigh, c.last) << c.name;
        // For Genesis 1 this is 31 verses and 19 more, 50 labels in all.
        EXPECT_EQ(VersesIn(paint.ChapterText), c.end - c.start + 1) << c.name;
        EXPECT_EQ(User::Settings().FCurrentPassage, c.verse) << c.name;
        // The first visible line holds the verse asked for.
        EXPECT_EQ(paint.TextBoxEx->FindVerseNumberForLineCtlIndex(paint.TextBoxEx->FLineCtlIndex), c.verse) << c.name;
        EXPECT_FALSE(paint.ChapterText.contains(QChar(Global::FC::NewLine))) << c.name;

        // The codes are deleted in place, so the work is done on a copy and the painter's text
        // stays whole.
        QString copy = paint.ChapterText;
        Producers::DeleteAllFormattingCodes(copy);
        EXPECT_FALSE(copy.contains(u"  ")) << c.name;
        for (QChar ch : copy)
            ASSERT_FALSE(Global::IsFormatCode(ch)) << c.name;
    }
}

TEST_F(PaintTest, LabelsAndOddVerses)
{
    // 3 marks the first verse of a book, 1 the first verse of a later chapter and 0 the verses
    // between. Verse 1 opens both a book and a chapter, and the book wins.
    const std::pair<int, int> kinds[] = {{1, 3},
                                         {V(Genesis, 1, 2), 0},
                                         {V(Genesis, 2, 1), 1},
                                         {V(Genesis, 50, 26), 0},
                                         {V(Exodus, 1, 1), 3},
                                         {V(Revelation, 22, 21), 0}};
    for (const auto &[verse, kind] : kinds)
        EXPECT_EQ(Producers::PassageFormatType(*kjv_, verse), kind) << verse;

    TPaint paint(QStringLiteral("KJV"), DBVersionText::ntVSN, wiVersions, &tab_);
    Producers::ProcessPassage(paint, kjv_, V(Genesis, 2, 1), false);
    // The slice of Genesis 2 begins at 1:30, and as that is neither a chapter's nor a book's first
    // verse, its label is the bare 30 between two marks.
    EXPECT_TRUE(paint.ChapterText.startsWith(QStringLiteral("\uFF5730\uFF57 "))) << "the slice starts with a verse label";
    EXPECT_TRUE(paint.ChapterText.contains(QStringLiteral("\uFF5731\uFF57 "))) << "a verse label is the verse alone";
    // Only the end of the label is compared, so whatever comes before the chapter number is left
    // open.
    EXPECT_TRUE(paint.ChapterText.contains(QStringLiteral(" 2:1\uFF57 "))) << "a chapter label carries the chapter";
    Producers::ProcessPassage(paint, kjv_, V(Exodus, 1, 1), false);
    // The expected label is asked from the module itself; trimming and adding one blank fixes the
    // spacing after it.
    EXPECT_TRUE(paint.ChapterText.contains(
        kjv_->VerseNumberToPassage(V(Exodus, 1, 1), TDataBase::pfVersionAbbreviation, true).trimmed() + u' '))
        << "a book label at a new book";

    // A verse outside the module: verse 1 is current, the painter keeps what it was given.
    Producers::ProcessPassage(paint, kjv_, 99999, false);
    EXPECT_EQ(User::Settings().FCurrentPassage, 1);
    EXPECT_EQ(paint.CurrentNoteNmbr, 99999);
    EXPECT_TRUE(paint.ChapterText.startsWith(QStringLiteral("\uFF57Ge 1:1\uFF57 "))) << "a book label at verse 1";
    // Zero, below the range, ends at verse 1 just as a number above it does.
    Producers::ProcessPassage(paint, kjv_, 0, false);
    EXPECT_EQ(User::Settings().FCurrentPassage, 1);
}

TEST_F(PaintTest, PaintingProducesTextOnlyOnAChange)
{
    TPaint paint(QStringLiteral("KJV"), DBVersionText::ntVSN, wiVersions, &tab_);
    User::Settings().SetCurrentPassage(1);
    EXPECT_TRUE(paint.Canvas_Paint());
    // Neither passage nor size has changed since the first paint, so the second produces nothing
    // and the count stays at 1.
    EXPECT_FALSE(paint.Canvas_Paint());
    EXPECT_EQ(paint.ProducedCount, 1);
    EXPECT_EQ(paint.Caption, "Ge 1:1");

    // Another verse of the same chapter: produced again, the slice kept.
    User::Settings().SetCurrentPassage(V(Genesis, 1, 20));
    const QString slice = paint.ChapterText;
    EXPECT_TRUE(paint.Canvas_Paint());
    EXPECT_EQ(paint.ChapterText, slice);

    // A new size makes it produce again.
    canvas_.SetSize(QSize(300, 400));
    // The painter compares the size with that of its last paint. Once it has painted at the new
    // size, the next call again finds no change.
    EXPECT_TRUE(paint.Canvas_Paint());
    EXPECT_FALSE(paint.Canvas_Paint());
}

// A view option produces the passage again only in a Bible that has what
// the option shows: the King James module has no footnotes, Strong's numbers
// or alternate readings, the Marks module all three.
TEST_F(PaintTest, AViewChangeProducesAgainOnlyWhereTheModuleHasWhatItShows)
{
    TDataBase marks;
    ASSERT_TRUE(marks.Open(LiteTest::FixturesDir() + "/Marks"));
    // The two modules are told apart by abbreviation: Mks gives the local Marks database, every
    // other name the King James. The hook refers to that local, so it must not be called after
    // this test; TearDown replaces it.
    TextBox::Hooks().FindDatabase = [&marks](const QString &abr) { return abr == "Mks" ? &marks : kjv_; };
    DBGlobal::TDBGlobalData &view = DBGlobal::GlobalData();
    // The view options are global, so a copy is kept and put back at the end for the tests that
    // follow.
    const DBGlobal::TDBGlobalData saved = view;
    TTabItem marksTab;
    TPaint king(QStringLiteral("KJV"), DBVersionText::ntVSN, wiVersions, &tab_);
    TPaint marked(QStringLiteral("Mks"), DBVersionText::ntVSN, wiVersions, &marksTab);
    User::Settings().SetCurrentPassage(1);
    // Both painters paint once under the present view, so that a later difference comes from the
    // switched option alone.
    king.Canvas_Paint();
    marked.Canvas_Paint();
    // Pointers to members let one loop switch each option by itself in the same global object.
    bool DBGlobal::TDBGlobalData::*const options[] = {&DBGlobal::TDBGlobalData::ViewFootnotes,
                                                      &DBGlobal::TDBGlobalData::ViewStrongsNumbers,
                                                      &DBGlobal::TDBGlobalData::ViewAlternateReadings};
    for (bool DBGlobal::TDBGlobalData::*option : options) {
        view.*option = !(view.*option);
        // The painter and the module each compare what they last read with the view. These
        // questions come before the paints, because painting brings both up to date and the answer
        // for Marks would then be false.
        EXPECT_FALSE(king.TestAttributes(kjv_));
        EXPECT_FALSE(kjv_->TestDBAttributes());
        EXPECT_TRUE(marked.TestAttributes(&marks));
        EXPECT_TRUE(marks.TestDBAttributes());
        EXPECT_FALSE(king.Canvas_Paint());
        EXPECT_TRUE(marked.Canvas_Paint());
        EXPECT_FALSE(marked.TestAttributes(&marks)) << "the new text was read with the new view";
        EXPECT_FALSE(marks.TestDBAttributes());
        view.*option = !(view.*option);
        // Switching the option back is a change too. This paint brings the Marks text back in line
        // with the view, so the next option starts from the same state.
        EXPECT_TRUE(marked.Canvas_Paint());
    }
    // Another window that read the module with other options: the module's own view decides.
    marks.FIncludeFootnotes = !view.ViewFootnotes;
    EXPECT_TRUE(marked.TestAttributes(&marks));
    view = saved;
}

// Dragging the scroll bar names the verse under the slider; releasing it
// within one percent of where the text stands changes nothing, further off
// makes the verse there current.
TEST_F(PaintTest, TheScrollBarMovesTheTextOnlyPastOnePercent)
{
    TPaint paint(QStringLiteral("KJV"), DBVersionText::ntVSN, wiVersions, &tab_);
    User::Settings().SetCurrentPassage(V(Psalms, 119, 1));
    paint.Canvas_Paint();
    TTextBoxEx *box = paint.TextBoxEx;
    // With more than 200 lines one line is less than 100 / 200 = 0.5 percent, so moving by one
    // line stays within the one percent that the release ignores.
    ASSERT_GT(box->LineCtlEnd, 200) << "Psalm 119 runs over many lines";
    const float here = paint.ScrollBarInitialValue();
    const float step = 100.0f / float(box->LineCtlEnd);

    paint.ScrollBarPosition(50);
    // The verse at half way, worked out apart from the caption: the line for 50 percent gives a
    // verse's index in the slice, and the slice's first verse is added to it.
    const int middle = box->StartingVerseNumber + box->FindVerseNumberIndexForLineCtlIndex(box->ScrollBarLineCtlIndex(50));
    EXPECT_EQ(paint.Caption, Format::FormatCaption(kjv_, middle));
    EXPECT_EQ(User::Settings().FCurrentPassage, V(Psalms, 119, 1)) << "dragging moves nothing";

    // One line and 0.9 percent are both under the limit, so the release reports false and the
    // current passage stays.
    EXPECT_FALSE(paint.ScrollBarFinalPosition(here + step));
    EXPECT_FALSE(paint.ScrollBarFinalPosition(here + 0.9f));
    EXPECT_EQ(User::Settings().FCurrentPassage, V(Psalms, 119, 1));
    EXPECT_TRUE(paint.ScrollBarFinalPosition(50));
    EXPECT_EQ(User::Settings().FCurrentPassage, middle);
    EXPECT_EQ(box->FindVerseNumberForLineCtlIndex(box->FLineCtlIndex), middle);
}

// Going back through a painter's own items: a repeat is pushed once, and
// what is popped becomes current by window kind; an empty stack changes nothing.
TEST_F(PaintTest, TheNoteStackGoesBackByWindowKind)
{
    TPaint passage(QStringLiteral("KJV"), DBVersionText::ntVSN, wiVersions, &tab_);
    for (int n : {5, 5, 9})
        passage.Push(n);
    // The second 5 equals the item on top and is not added, so going back never stops twice at the
    // same place.
    EXPECT_EQ(passage.NoteNmbr, (QList<int>{5, 9}));
    for (int expected : {9, 5}) {
        // Pop returns false here although it made the item current, and it returns false for an
        // empty stack as well. The result therefore says nothing about whether anything was
        // popped.
        EXPECT_FALSE(passage.Pop());
        EXPECT_EQ(User::Settings().FCurrentPassage, expected);
    }
    // A value that was never pushed, so that any item still taken from the stack would show.
    User::Settings().SetCurrentPassage(7);
    EXPECT_FALSE(passage.Pop());
    EXPECT_EQ(User::Settings().FCurrentPassage, 7);

    TTabItem lexiconTab;
    TPaint lexicon(QStringLiteral("Greek"), DBVersionText::ntGRK, wiLexicons, &lexiconTab);
    lexicon.Push(2316);
    EXPECT_FALSE(lexicon.Pop());
    // The painter was made for the lexicons window, so its item becomes the Strong's number, and
    // the passage keeps its 7.
    EXPECT_EQ(User::Settings().FCurrentStrongsNumber, 2316);
    EXPECT_EQ(User::Settings().FCurrentPassage, 7) << "a lexicon's item is no passage";
}

TEST_F(PaintTest, KeysMoveThroughChapters)
{
    TPaint paint(QStringLiteral("KJV"), DBVersionText::ntVSN, wiVersions, &tab_);
    User::Settings().SetCurrentPassage(1);
    paint.Canvas_Paint();
    // Page Down until the top verse lies past Genesis 1: a verse of Genesis 2 and a new slice.
    for (int i = 0; i < 40 && User::Settings().FCurrentPassage <= V(Genesis, 1, 31); ++i)
        ASSERT_TRUE(paint.Canvas_KeyDown(Canvas::VK::Next, Qt::NoModifier));
    int book, chapter, verse;
    ASSERT_TRUE(kjv_->VerseNumberToBookChapterVerse(User::Settings().FCurrentPassage, book, chapter, verse));
    EXPECT_EQ(chapter, 2);
    // The slice has followed the top verse. By the usual rule that of chapter 2 begins two verses
    // earlier, at 1:30.
    EXPECT_EQ(paint._VerseLoadLow, V(Genesis, 1, 30));
    EXPECT_EQ(paint.TextBoxEx->VerseLoadLow, V(Genesis, 2, 1));

    // Chapter steps with Ctrl in the versions window.
    TextBox::Hooks().IsControlPageWindow = [] { return true; };
    // Prior from the first chapter ends at verse 1 and from 2:1 goes to the start of chapter 1.
    // Next goes to the first verse of the following chapter, but in the last chapter it keeps the
    // verse as it is, so 22:21 is not pulled back to 22:1.
    const struct {
        int from, key, to;
    } steps[] = {
        {1, Canvas::VK::Prior, 1},
        {V(Genesis, 1, 5), Canvas::VK::Prior, 1},
        {V(Genesis, 2, 1), Canvas::VK::Prior, 1},
        {V(Genesis, 1, 5), Canvas::VK::Next, V(Genesis, 2, 1)},
        {V(Revelation, 22, 1), Canvas::VK::Next, V(Revelation, 22, 1)},
        {V(Revelation, 22, 21), Canvas::VK::Next, V(Revelation, 22, 21)},
    };
    for (const auto &s : steps) {
        User::Settings().SetCurrentPassage(s.from);
        // Painting first loads the slice of the starting verse, from which the key then moves.
        paint.Canvas_Paint();
        // The key counts as handled even where the passage cannot move.
        ASSERT_TRUE(paint.Canvas_KeyDown(s.key, Qt::ControlModifier));
        EXPECT_EQ(User::Settings().FCurrentPassage, s.to) << s.from;
    }
    // A key the painter has no use for is reported as not handled.
    EXPECT_FALSE(paint.Canvas_KeyDown(0, Qt::NoModifier));
}

TEST_F(PaintTest, VerseListsAndPaintersOverOthers)
{
    TPaint paint(QStringLiteral("KJV"), DBVersionText::ntVSN, wiSearch, &tab_);
    QString text;
    // Item 0 holds the number of verses, so the verses themselves count from 1 and list[3] is John
    // 3:3.
    QList<int> list = {12};
    for (int i = 1; i <= 12; ++i) {
        list << V(John, 3, i);
        // One arg fills both places, so the third verse reads John 3:3 and word 3.
        text += QStringLiteral("\uFF57John 3:%1\uFF57 word %1 ").arg(i);
    }
    paint.TextBox->TextBoxInitial(paint.Window, "KJV", DBVersionText::ntVSN, text);
    paint.OriginalCaption = QStringLiteral("love");
    // The caption is taken from the verse at the current line, so the line is set to that of the
    // third verse before VerseListCaption is called.
    paint.SetLineCtlIndex(paint.TextBox->FindLineCtlIndexForVerseIndex(3));
    paint.VerseListCaption(list);
    EXPECT_EQ(paint.Caption, "3/12 love");
    EXPECT_EQ(paint.CurrentNoteNmbr, V(John, 3, 3));

    // The step is added to verse 3 and the sum kept within 1 and 12: 3 - 5 gives 1, 3 + 20 gives
    // 12, 3 + 1 gives 4.
    const std::pair<int, int> buttons[] = {{-5, 1}, {+20, 12}, {+1, 4}};
    for (const auto &[step, expected] : buttons) {
        paint.ButtonVerseIncrement = step;
        EXPECT_EQ(paint.SetLineCtlIndexForButtonVerseAdjustment(3, 12), expected) << step;
        // The step is used up by the call; if it stayed, the next paint would move again.
        EXPECT_EQ(paint.ButtonVerseIncrement, 0);
    }

    EXPECT_EQ(tab_.Tag, &paint);
    {
        // A painter made over another takes its tab, module and window and remembers it. The inner
        // block ends its life, and with that the tab's Tag goes back to the painter below.
        TPaint over(&paint);
        EXPECT_EQ(tab_.Tag, &over);
        EXPECT_EQ(over.PreviousPaintClass, &paint);
        EXPECT_EQ(over.ModuleAbr, "KJV");
        EXPECT_EQ(over.Id, wiSearch);
    }
    EXPECT_EQ(tab_.Tag, &paint);
}

} // namespace
