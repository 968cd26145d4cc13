// The passage window on the compiled King James module: opening at a verse,
// its document and caption, its navigation keys, and windows that follow one
// another.
#include "textwin/tests/KjvWindowFixture.h"

#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/RichBox.h"
#include "textwin/TextWinInstall.h"
#include "textwin/TextWinServices.h"
#include "engine/BibleFil.h"
#include "testing/TestSupport.h"

#include <QRegularExpression>

#include <iostream>

namespace PassageWindowTestUnit {

namespace {

// Tests the passage window by opening it on the King James text and comparing its state with what
// the engine returns for the same verses. A test opens a window at a verse number, moves it by key
// handlers, synchronising or a locator, then reads the verse on top, the loaded slice from
// IndexLow to IndexHigh, the paragraphs in MemoLines and the caption. Slot 0 of MemoLines holds
// the font header and the verses start at slot 1, a layout many checks rest on. Switches on the
// shared host are set before the windows that should see them are opened.
constexpr int Genesis1v1 = 1;
// Verses are numbered in one run through the whole Bible, so the last verse of Malachi, 23145, is
// followed directly by Matthew 1:1 at 23146.
constexpr int Malachi4v6 = 23145;
constexpr int Matthew1v1 = 23146;
constexpr int John3v16 = 26137;
constexpr int Psalm23v1 = 14237;
constexpr int Revelation22v21 = 31102;
constexpr int VkEscape = 27, VkPrior = 33, VkNext = 34, VkUp = 38, VkDown = 40;

} // namespace

// The fixture base supplies the host, the engine and the list of made windows; the helpers here
// add opening a passage and asking the engine for a verse's expected text.
class PassageWindowTest : public KjvWindowFixture {
protected:

    // Passes no alternate versions. With the host's new-window switch off the call can hand back
    // the window already open, so two results may be the same pointer.
    TMdiChild *Open(int verse)
    {
        TMdiChild *child = MdiCTL::TB_Text(nullptr, verse, 0, {}, {});
        if (child)
            made.append(child);
        return child;
    }

    // Builds the expected text with the same verse kinds the windows select, then puts the
    // previous selection back so that the window under test is not affected. The check is an
    // EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    QString Verse(int verse, TFormatType format = fmText)
    {
        QString text;
        const DLLCalls::TStringTypes previous = DLLCalls::HTSelect(DispTxt::WindowVerseKinds());
        EXPECT_EQ(DLLVTxt::VerseTxt(VSN, 0, verse, {}, text, format, true), DLLVTxt::vtBuilt);
        DLLCalls::HTSelect(previous);
        return text;
    }

};

TEST_P(PassageWindowTest, OpeningAtAVerseLoadsForwardFromIt)
{
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(host->Child, child);
    EXPECT_EQ(child->FormId, ctVSN);
    EXPECT_EQ(child->TotalVerses, Revelation22v21);
    EXPECT_EQ(child->IndexLow, John3v16) << "nothing before the verse";
    EXPECT_EQ(child->GetNoteNmbr(), John3v16);
    // Slots 0 to 2 are read below, so fewer than three entries must end the test here.
    ASSERT_GE(child->MwpCntrl.MemoLines.size(), 3);
    // Each verse as the engine builds it for a verse followed by more text on
    // its line, so no verse closes with a line break of its own: consecutive
    // verses follow without an empty line between them.
    EXPECT_EQ(child->MwpCntrl.MemoLines[1], Verse(John3v16));
    EXPECT_EQ(child->MwpCntrl.MemoLines[2], Verse(John3v16 + 1));
    for (int p = 1; p < child->MwpCntrl.MemoMaxParaNo; ++p)
        EXPECT_FALSE(child->MwpCntrl.MemoLines[p].endsWith(QStringLiteral("\\&||"))) << p;
    // One paragraph per verse after the header: three verses fill slots 1 to 3 and give a
    // MemoMaxParaNo of 4.
    EXPECT_EQ(child->IndexHigh - child->IndexLow + 1, child->MwpCntrl.MemoMaxParaNo - 1);
    // The last verse may carry the slice past its budget, so its length and two more characters
    // are taken off first. A document of 65700 whose last verse counts for 300 leaves 65400 and
    // passes.
    const int lastVerse = int(child->MwpCntrl.MemoLines[child->MwpCntrl.MemoMaxParaNo - 1].size()) + 2;
    EXPECT_LT(child->DocumentSize() - lastVerse, 65536) << "the slice stops at its budget";
    EXPECT_TRUE(child->FormCaption.contains("KJV")) << child->FormCaption.toStdString();
    EXPECT_TRUE(child->FormCaption.contains("Joh 3:16")) << child->FormCaption.toStdString();
    EXPECT_TRUE(child->FormCaption.endsWith("[Passage]")) << child->FormCaption.toStdString();
    EXPECT_TRUE(child->MWPBox->IsTextBoxLoaded());
    EXPECT_EQ(child->UpdateCount, 0) << "every update bracket is closed";
    EXPECT_FALSE(child->MWPBox->IsRichBoxFullyLoaded()) << "the window answers the box's reload requests";
}

// Asks for the target verse directly, without opening a window; -1 means there is nowhere to go.
TEST_P(PassageWindowTest, ChapterAndBookTargets)
{
    using namespace DispTxt;
    // Alt moves by book and Ctrl by chapter, and the two differ going back. Ctrl from inside a
    // chapter goes to that chapter's own start, 35 to 32, and from its first verse to the chapter
    // before, 32 to 1. Alt from Matthew 1:6 skips Matthew's start and goes to Malachi 1:1, which
    // is why verse 5 of Genesis has no target.
    struct {
        int key;
        bool ctrl, alt;
        int from, to;
    } const cases[] = {
        {VkNext, false, true, Malachi4v6, Matthew1v1},  // the last verse of a book: the next book
        {VkNext, false, true, Genesis1v1, 1534},        // Exodus 1:1
        {VkPrior, false, true, Matthew1v1 + 5, Malachi4v6 - 54},
        {VkPrior, false, true, 5, -1},                  // no book before Genesis
        {VkPrior, true, false, 32, 1},                  // Genesis 2:1 -> 1:1
        {VkPrior, true, false, 35, 32},                 // Genesis 2:4 -> 2:1
        {VkPrior, true, false, Genesis1v1, -1},
        {VkNext, true, false, Genesis1v1, 32},
        {VkNext, true, false, Revelation22v21 - 1, -1}, // the second-to-last verse
        {VkNext, true, true, Genesis1v1, -1},           // two modifiers
        {VkNext, false, false, Genesis1v1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DispTxt_NextVerseToDisplay(c.key, c.ctrl, false, c.alt, VSN, 0, c.from, Revelation22v21), c.to)
            << c.key << " ctrl " << c.ctrl << " alt " << c.alt << " from " << c.from;
    // Confirms the arithmetic used in the table: 23145 - 54 is 23091, the first verse of Malachi.
    EXPECT_EQ(VrsToRef(VSN, 0, Malachi4v6 - 54), "Mal 1:1");
    EXPECT_EQ(VrsToRef(VSN, 0, John3v16), "Joh 3:16");
    EXPECT_EQ(VrsToRef(VSN, 0, Revelation22v21), "Re 22:21");
}

TEST_P(PassageWindowTest, KeysMoveTheWindowAndStopAtTheEnds)
{
    TMdiChild *child = Open(Malachi4v6);
    ASSERT_NE(child, nullptr);
    // The handler sets its key argument to 0 once it has dealt with it. The lambda takes the key
    // by value, so the constants passed in stay as they are.
    const auto press = [child](int key, bool ctrl, bool alt) {
        DispTxt::DispTxt_FormKeyDown(child, key, ctrl, false, alt);
        EXPECT_EQ(key, 0) << "every key is consumed";
    };
    press(VkNext, false, true);
    EXPECT_EQ(child->GetNoteNmbr(), Matthew1v1);
    EXPECT_TRUE(child->FormCaption.contains("Mt 1:1")) << child->FormCaption.toStdString();

    // The lambda above holds on to the first window, so the steps that follow mean something only
    // if this second opening returns that same window.
    TMdiChild *last = Open(Revelation22v21);
    ASSERT_EQ(last, child) << "with the new-window switch off the passage window is reused";
    // Ctrl+Down on the last verse must stay put, and Ctrl+Up then goes back by one, to 31101. The
    // same is checked at the other end from Genesis 1:1.
    press(VkDown, true, false);
    EXPECT_EQ(child->GetNoteNmbr(), Revelation22v21);
    press(VkUp, true, false);
    EXPECT_EQ(child->GetNoteNmbr(), Revelation22v21 - 1);

    Open(Genesis1v1);
    press(VkUp, true, false);
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1);
    press(VkPrior, true, false);
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1);
    press(VkDown, true, false);
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1 + 1);
    // A single blank entry replaces whatever the moves above recorded, leaving Esc no earlier
    // place to return to.
    child->State = {TState()};
    press(VkEscape, false, false);
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1 + 1) << "no history: Esc only consumes the key";
}

TEST_P(PassageWindowTest, ANewWindowForEveryPassageWhenTheSwitchIsOn)
{
    host->NewWindowFlg = true;
    TMdiChild *a = Open(John3v16);
    TMdiChild *b = Open(Psalm23v1);
    EXPECT_NE(a, b);
    // From here the layout outweighs the switch, which is still on: the next passage goes to the
    // window opened last.
    host->MdiWinState = wsKyvStyle;
    EXPECT_EQ(Open(Genesis1v1), b) << "the four-pane layout ignores the switch";
    EXPECT_EQ(b->GetNoteNmbr(), Genesis1v1);
}

TEST_P(PassageWindowTest, SynchronisedWindowsFollowOneAnother)
{
    // Both switches are set before the windows are opened; the assertions after that confirm that
    // each window came up with synchronising on.
    host->NewWindowFlg = true;
    host->SetSyncScrolling(true);
    TMdiChild *a = Open(John3v16);
    TMdiChild *b = Open(Genesis1v1);
    ASSERT_TRUE(a->GetSyncScrolling());
    ASSERT_TRUE(b->GetSyncScrolling());
    WindowClock::Advance(1000);

    // The first window is the source of the move, so it is the other one that has to change its
    // verse.
    MdiCTL::MdiSync(a, Psalm23v1, true, VSN, 0);
    EXPECT_EQ(b->GetNoteNmbr(), Psalm23v1);
    EXPECT_TRUE(host->GetSyncScrolling()) << "the main switch is back on";

    // John 3:16 differs from the place the second window now shows, so a move made by mistake
    // would be noticed.
    const TNotePtr other = engine.AddBible(QStringLiteral("XYZ"), mcNonStdBible);
    MdiCTL::MdiSync(a, John3v16, true, VSN, other);
    EXPECT_EQ(b->GetNoteNmbr(), Psalm23v1) << "a non-standard Bible moves nothing";
}

TEST_P(PassageWindowTest, ALocatorSelectsItsPlaceInTheText)
{
    TMdiChild *child = Open(John3v16 - 15); // John 3:1
    ASSERT_NE(child, nullptr);
    // The offset counts from zero and includes the verse number: "1" is at 0, two spaces follow,
    // "There" starts at 3 and the "P" of "Pharisees" is at 26.
    QString locator = QStringLiteral("SelStart=26");
    child->PositionToText(locator, 0, child->MWPBox->GetTextSize());
    EXPECT_EQ(child->MwpCntrl.MemoSelStart, 26);
    EXPECT_EQ(child->MWPBox->GetSelStart(), 26);
    EXPECT_EQ(child->MWPBox->GetSelLength(), 1) << "one character";
    EXPECT_EQ(child->MWPBox->GetSelText(), QStringLiteral("P")) << "\"1  There was a man of the Pharisees\"";
    EXPECT_TRUE(locator.isEmpty());

    // The name itself occurs in John 3:1, so the added letters also check that a partial match is
    // not accepted. The selection left at 26 must go back to 0, not just stay where it was.
    locator = QStringLiteral("Nicodemusxyz");
    child->PositionToText(locator, 0, child->MWPBox->GetTextSize());
    EXPECT_EQ(child->MwpCntrl.MemoSelStart, 0);
    EXPECT_EQ(child->MWPBox->GetSelLength(), 0) << "a locator not found selects nothing";
}

TEST_P(PassageWindowTest, ANotesWindowTakesTheBibleOfItsModule)
{
    // This Bible has to be in the catalogue because the notes module names its Bible by the
    // abbreviation ASV, and the window must turn that into this pointer.
    const TNotePtr other = engine.AddBible(QStringLiteral("ASV"), mcBible);
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(QStringLiteral("MHC"), mcNotes);
    catalogue.SetModuleCode(mcNotes);
    catalogue.SetModuleAssociatedBibleVersion(QStringLiteral("ASV"));
    // The window reads its item: the module's files go in a folder of the test's own.
    catalogue.SetModuleDBCode(dbText);
    catalogue.SetModulePath(KyvTest::ScratchDir(QStringLiteral("passage-notes")) + QStringLiteral("/MHC"));
    // The catalogue calls name no module and work on its current entry, so the pointer and the
    // note type are read before EndAccess.
    const TNotePtr notes = catalogue.GetModuleNotePtr();
    const TNoteType noteType = catalogue.GetModuleNoteType();
    catalogue.EndAccess();
    TMdiChild *child = Make(ctNTS, John3v16, noteType, notes);
    EXPECT_EQ(child->AssociatedBibleVersion, other);
    EXPECT_EQ(child->GetVersionId(), other) << "whatever version was passed";
}

TEST_P(PassageWindowTest, PagingDownAndUpReloadsTheSliceWithoutSkippingAVerse)
{
    TMdiChild *child = Open(Genesis1v1);
    ASSERT_NE(child, nullptr);
    // A fixed size bounds what fits on a page, which the limit of 40 verses per step below depends
    // on.
    child->Frame()->resize(600, 400);
    child->MWPBox->resize(580, 380);
    const int target = 1600; // past the end of Genesis, across several reloads
    int previous = child->GetNoteNmbr();
    int reloads = 0;
    int lastLow = child->IndexLow;
    // What has to hold after any page, reloaded or not: the verse on top lies inside the slice,
    // and the paragraph count matches the slice's verses plus the header.
    const auto checkSlice = [child] {
        EXPECT_LE(child->DocumentMaxParaNo(), 8096);
        EXPECT_LE(child->IndexLow, child->GetNoteNmbr());
        EXPECT_GE(child->IndexHigh, child->GetNoteNmbr());
        EXPECT_EQ(child->IndexHigh - child->IndexLow + 1, child->MwpCntrl.MemoMaxParaNo - 1);
    };
    // The step limit ends the test if paging gets stuck. A page down may leave the same verse on
    // top, since reaching the target is checked afterwards; on the way up each page must move.
    for (int step = 0; step < 400 && child->GetNoteNmbr() < target; ++step) {
        // Declared anew for each step, so a change the hook makes to the key cannot carry over
        // into the next press.
        int key = VK::Next;
        child->MWPBox->HookKeyDown(QStringLiteral("test"), key, Qt::NoModifier);
        const int now = child->GetNoteNmbr();
        ASSERT_GE(now, previous) << "step " << step;
        ASSERT_LE(now - previous, 40) << "a page skipped verses at step " << step;
        previous = now;
        // Adds 1 when the slice's first verse has changed, which is how a reload shows from
        // outside.
        reloads += child->IndexLow != lastLow;
        lastLow = child->IndexLow;
        checkSlice();
    }
    EXPECT_GE(child->GetNoteNmbr(), target);
    EXPECT_GE(reloads, 1) << "the slice moved on";
    for (int step = 0; step < 400 && child->GetNoteNmbr() > Genesis1v1; ++step) {
        int key = VK::Prior;
        child->MWPBox->HookKeyDown(QStringLiteral("test"), key, Qt::NoModifier);
        const int now = child->GetNoteNmbr();
        ASSERT_LT(now, previous) << "a page that stood still at step " << step;
        ASSERT_LE(previous - now, 40) << "a page skipped verses at step " << step;
        previous = now;
        checkSlice();
    }
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1);
}

// Opened at a verse, the slice starts there: the first Page Up must load the
// verses above and show them, not stop at the verse the window opened on.
TEST_P(PassageWindowTest, PageUpFromTheFirstLoadedVerseMovesUp)
{
    constexpr int Genesis1v15 = 15;
    TMdiChild *child = Open(Genesis1v15);
    ASSERT_NE(child, nullptr);
    child->Frame()->resize(600, 400);
    child->MWPBox->resize(580, 380);
    // Resizing must not have moved the text, or the Page Up would not start at the slice's first
    // verse.
    ASSERT_EQ(child->GetNoteNmbr(), Genesis1v15);
    int key = VK::Prior;
    child->MWPBox->HookKeyDown(QStringLiteral("test"), key, Qt::NoModifier);
    EXPECT_LT(child->GetNoteNmbr(), Genesis1v15);
    // Only 14 verses lie above verse 15, and a single reload is expected to bring in all of them.
    EXPECT_EQ(child->IndexLow, Genesis1v1) << "the verses above came into the slice";
}

// The window as the whole-Bible walk has it: 800 x 600, shown.
class PassagePagingTest : public PassageWindowTest {
protected:
    // Handles the pending resize and show events before returning, so paging starts from a window
    // that is laid out. A null result is passed on for the caller to assert.
    TMdiChild *OpenShown(int verse)
    {
        TMdiChild *child = Open(verse);
        if (!child)
            return nullptr;
        child->Frame()->resize(800, 600);
        child->Frame()->show();
        QCoreApplication::processEvents();
        return child;
    }

    // Opened afresh, a window loads forward from its verse only.
    void Close(TMdiChild *child)
    {
        // Without this the next opening could reuse the window, together with verses it had
        // already loaded. The callers do not use the child after this call.
        delete child->Frame();
        FlushDeletes();
    }

    // Calls the box's key hook directly instead of posting an event, so the result can be read as
    // soon as it returns.
    static void PageUp(TMdiChild *child)
    {
        int key = VK::Prior;
        child->MWPBox->HookKeyDown(QStringLiteral("test"), key, Qt::NoModifier);
    }
};

// Page Up near Genesis 1:1: the reload brings fewer lines than a page, and
// the page goes up as far as there is text. The window opens at the first
// verse of each case, so its slice starts there, and shows the second on top.
TEST_P(PassagePagingTest, PageUpNearTheFirstVerseGoesToTheTop)
{
    // In the second case verses 3 to 6 are loaded above the top verse 7 and verses 1 and 2 are
    // not, so the page up needs a reload that can bring just two verses.
    struct {
        int sliceStart, top;
    } const cases[] = {{2, 5}, {3, 7}};
    for (const auto &c : cases) {
        TMdiChild *child = OpenShown(c.sliceStart);
        ASSERT_NE(child, nullptr);
        DispTxt::DispTxt_PositionToVerseNo(child, c.top, sdScrollDown);
        ASSERT_EQ(child->GetNoteNmbr(), c.top);
        // If positioning had already reloaded the slice, the page up would no longer meet the
        // short reload this test is about.
        ASSERT_EQ(child->IndexLow, c.sliceStart) << "the slice is the walk's";
        PageUp(child);
        const int now = child->GetNoteNmbr();
        EXPECT_EQ(now, Genesis1v1) << "a page up from " << c.top;
        // Compares two separate sources: the verse the window reports and the verse of the first
        // line the box really shows.
        EXPECT_EQ(child->MWPBox->LineControlToExternalParagraphNo(child->MWPBox->GetFirstVisibleLineNumber()), now)
            << "the caption follows the text";
        Close(child);
    }
}

// Page Up over stretches of the whole-Bible walk: every step goes up, by no
// more verses than a screen holds.
TEST_P(PassagePagingTest, PageUpWalksReachTheirTargetsStepByStep)
{
    // The last walk ends at the first verse of the Bible, where a page up can no longer move. The
    // loop presses a key only while above the target, so the check that each page moves still
    // holds there.
    struct {
        int from, to;
    } const walks[] = {{26500, 26000}, {13200, 12800}, {30, Genesis1v1}};
    for (const auto &w : walks) {
        TMdiChild *child = OpenShown(w.from);
        ASSERT_NE(child, nullptr);
        int previous = child->GetNoteNmbr();
        for (int step = 0; step < 200 && previous > w.to; ++step) {
            PageUp(child);
            const int now = child->GetNoteNmbr();
            ASSERT_LT(now, previous) << "a page that stood still at " << previous;
            ASSERT_LE(previous - now, 40) << "a page from " << previous << " skipped verses to " << now;
            previous = now;
        }
        // A page can go past the target by several verses, so ending at or below it is enough.
        EXPECT_LE(previous, w.to) << "the walk from " << w.from;
        Close(child);
    }
}

TEST_P(PassageWindowTest, LineByLineOverGenesisOneToThreeVisitsEveryVerse)
{
    // Genesis 1 to 3 has 31 + 25 + 24 = 80 verses, so this number is also the count of verses to
    // be seen.
    constexpr int Genesis3v24 = 80;
    TMdiChild *child = Open(Genesis1v1);
    ASSERT_NE(child, nullptr);
    child->Frame()->resize(600, 400);
    child->MWPBox->resize(580, 380);
    int previous = child->GetNoteNmbr();
    QList<int> seen{previous};
    for (int step = 0; step < 2000 && child->GetNoteNmbr() < Genesis3v24; ++step) {
        int key = VK::Down;
        child->MWPBox->HookKeyDown(QStringLiteral("test"), key, Qt::NoModifier);
        const int now = child->GetNoteNmbr();
        ASSERT_GE(now, previous) << "step " << step;
        // A long verse wraps over several lines and stays on top for several presses, so no change
        // is allowed, but a jump of two is not.
        ASSERT_LE(now - previous, 1) << "a line skipped a verse at step " << step;
        if (now != previous)
            seen.append(now);
        previous = now;
    }
    // The list starts with verse 1 and grows by one entry per new verse, so 80 entries ending in
    // 80 leave no room for a gap.
    EXPECT_EQ(seen.size(), Genesis3v24) << "every verse of Genesis 1-3 came to the top";
    EXPECT_EQ(seen.value(seen.size() - 1), Genesis3v24);
}

TEST_P(PassageWindowTest, ParagraphModeConvertsEveryVerse)
{
    // Has to come before the window is opened; the menu check below confirms that the window took
    // the setting up.
    MdiChildHooks::Display.OptionsParagraphMode.Set([] { return true; });
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->PopMenuParagraphMode->isChecked());
    // Slot 1 holds the opening verse, so slot 3 is compared with John 3:18. The verse number goes
    // into the conversion as well as the text.
    for (int slot = 1; slot <= 3; ++slot) {
        const int verse = John3v16 + slot - 1;
        EXPECT_EQ(child->MwpCntrl.MemoLines[slot], DLLVTxt::ConvertToParagraphMode(Verse(verse), verse, true))
            << verse;
    }
}

TEST_P(PassageWindowTest, AlternateVersionsFollowEachVerseWithTheirAbbreviations)
{
    const TNotePtr second = engine.AddBible(QStringLiteral("ASV"), mcBible);
    const TNotePtr third = engine.AddBible(QStringLiteral("WEB"), mcBible);
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModuleType(VSN, second));
    // Only the first alternate gets this font, so the loop below can tell whether each entry
    // carries its own module's font or a neighbour's.
    catalogue.SetModuleFontName(QStringLiteral("DejaVu Serif"));
    catalogue.EndAccess();
    // Called directly because Open passes no alternates; the window is therefore added to the list
    // of made windows here.
    TMdiChild *child = MdiCTL::TB_Text(nullptr, John3v16, 0, {second, third}, {});
    ASSERT_NE(child, nullptr);
    made.append(child);
    EXPECT_EQ(child->NumberOfVersions(), 3);
    // Each alternate's font entry carries the number and font the catalogue gives it.
    const QString header = child->MwpCntrl.MemoLines[0];
    EXPECT_EQ(header.count("{\\f10\\f"), 1) << "number 10 stays the window's own version";
    for (const TNotePtr version : {second, third}) {
        // The backslash and f after the number mark its end, so a search for number 1 does not
        // stop at number 11.
        const QString entry = "{\\f" + catalogue.GetModuleFontId(VSN, version) + "\\f";
        catalogue.EndAccess();
        const qsizetype at = header.indexOf(entry);
        ASSERT_GE(at, 0) << entry.toStdString() << " in " << header.toStdString();
        // Cuts the header at the entry's closing brace, so a font named in a later entry is not
        // counted for this one.
        const QString font = header.mid(at, header.indexOf(u'}', at) - at);
        EXPECT_EQ(font.contains("DejaVu Serif"), version == second) << font.toStdString();
        EXPECT_EQ(header.count(entry), 1) << "one entry per number: " << header.toStdString();
    }
    const int verses = child->IndexHigh - child->IndexLow + 1;
    // With ten verses loaded this is 30 paragraphs, and MemoMaxParaNo is 31 with the header.
    EXPECT_EQ(child->MwpCntrl.MemoMaxParaNo - 1, 3 * verses) << "three paragraphs a verse";
    EXPECT_TRUE(child->FormCaption.startsWith("(KJV-ASV-WEB)")) << child->FormCaption.toStdString();
    // The three entries share the King James files, so each paragraph names
    // the module its files call itself; what matters here is the abbreviated
    // form that alternates ask for and one paragraph per version.
    for (int para = 1; para <= 6; ++para) {
        const QString &line = child->MwpCntrl.MemoLines[para];
        EXPECT_TRUE(line.contains("(KJV)")) << para << ": " << line.left(80).toStdString();
        EXPECT_TRUE(line.contains(para <= 3 ? QStringView(u"\uFF4316\uFF43") : QStringView(u"\uFF4317\uFF43")))
            << para << ": " << line.left(80).toStdString();
    }
    EXPECT_FALSE(Verse(John3v16).contains("(KJV)")) << "without alternates the plain form";
}

// With the text windows' own installation the catalogue answers for the
// module: a Bible marked to use its own font is shown in that font (its font
// table's text and module entries, and its verses set in the module's font),
// and without the mark in the user's.
TEST_P(PassageWindowTest, AModuleWithItsOwnFontIsShownInIt)
{
    TextWin::InstallServices();
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModuleType(VSN, 0));
    catalogue.SetModuleFontName(QStringLiteral("DejaVu Serif"));
    catalogue.SetModuleUseSpecialFont(true);
    catalogue.EndAccess();
    // If the user's font were the same one, finding it in the header would prove nothing.
    ASSERT_NE(KyvTypes::Opt.FontName, QStringLiteral("DejaVu Serif"));

    TMdiChild *own = Open(John3v16);
    ASSERT_NE(own, nullptr);
    const QString header = own->MwpCntrl.MemoLines[0];
    // The lookahead keeps entry 1 from matching entry 10, and the class that excludes the closing
    // brace keeps the font name within the same entry.
    EXPECT_TRUE(header.contains(QRegularExpression("\\{\\\\f1(?![0-9])[^}]*DejaVu Serif")))
        << "the text font is the module's: " << header.toStdString();
    EXPECT_TRUE(header.contains(QRegularExpression("\\{\\\\f10[^}]*DejaVu Serif"))) << header.toStdString();
    own->MWPBox->PaintRichBoxNow();
    if (!GetParam()) {   // a top-level window of its own gives a picture
        const QString folder = KyvTest::ScratchDir("ownfont");
        EXPECT_TRUE(own->MWPBox->grab().save(folder + "/OwnFont.png"));
        std::cout << "picture: " << (folder + "/OwnFont.png").toStdString() << std::endl;
    }

    ASSERT_TRUE(catalogue.FindModuleType(VSN, 0));
    catalogue.SetModuleUseSpecialFont(false);
    catalogue.EndAccess();
    // A window of its own, not the same window moved on.
    delete own->Frame();
    FlushDeletes();
    TMdiChild *plain = Open(John3v16 + 1);
    ASSERT_NE(plain, nullptr);
    // Looks at the text entry alone; the module keeps its font name, so entry 10 is left unchecked
    // here.
    EXPECT_FALSE(plain->MwpCntrl.MemoLines[0].contains(QRegularExpression("\\{\\\\f1(?![0-9])[^}]*DejaVu Serif")))
        << "the user's font without the mark";
    TextWin::ResetServices();
}

// Runs each test of the suite twice, with false named Plain and true named Mdi.
INSTANTIATE_TEST_SUITE_P(Modes, PassageWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });
// A derived fixture is a suite of its own to gtest, so the instantiation above does not cover the
// paging tests.
INSTANTIATE_TEST_SUITE_P(Modes, PassagePagingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace PassageWindowTestUnit
