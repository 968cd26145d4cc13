// The pop-up menu's commands on windows over the compiled King James module
// and over note sets written with the engine's own writer: display options
// from the menu and from the main window, the history submenu, the user
// verse list, cross references with and without a cross-reference module,
// context, and searching a window twice.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/Msgs.h"
#include "core/ui/DialogBox.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLSrch.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/WordCnt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace MdicformCommandsTestUnit {

namespace {

// Verses and note items share one running number through the Bible, counted from 1 at Genesis 1:1.
// Genesis 3:5 is 61: 31 verses of chapter 1, 25 of chapter 2, then 5.
constexpr int CmdGenesis1v1 = 1;
constexpr int CmdGenesis3v5 = 61;
constexpr int CmdJohn3v16 = 26137;
constexpr int CmdJude1v5 = 30678;

namespace Cmd = MdicformCommands;

// Every test runs on real windows, once in each window mode. Display options and the two verse
// lists are program-wide, so they are saved before a test and put back after it; otherwise one
// test's list or option would leak into the next.
class MdicformCommandsTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or fatal assertion inside the base SetUp only returns from that function, so its
        // outcome has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedOptions_ = KyvTypes::DataBaseOptions;
        savedUserList_ = KyvTypes::UserVerseList;
        savedSearchList_ = KyvTypes::SearchVerseList;
        // Element 0 of a verse list is its count and the verses follow from index 1, so {0} is the
        // empty list and {1, 61} holds Genesis 3:5 alone.
        KyvTypes::UserVerseList = {0};
    }
    void TearDown() override
    {
        KyvTypes::DataBaseOptions = savedOptions_;
        KyvTypes::UserVerseList = savedUserList_;
        KyvTypes::SearchVerseList = savedSearchList_;
        KjvNoteSetFixture::TearDown();
    }

    // A cross-reference module with the references of John 3:16.
    TNotePtr CrossReferences()
    {
        // The two references stand on separate lines of one item, so a test that expects both also
        // shows that the whole note is scanned. "Jude 5" names no chapter and is expected to come
        // out as Jude 1:5.
        const TNotePtr set = CreateSet(QStringLiteral("TSK"), mcXrefs);
        Write(NTS, set, CmdJohn3v16, {QStringLiteral("See \\\\#Gen 3:5\\\\ on the tempter."), QStringLiteral("Also \\\\#Jude 5\\\\")});
        return set;
    }

    // Opens a passage window the way the program does instead of through Make, so it has to be
    // registered for deletion here. The result may be null; callers assert on it first.
    TMdiChild *Passage(int verse)
    {
        TMdiChild *child = MdiCTL::TB_Text(nullptr, verse, 0, {}, {});
        Keep(child);
        return child;
    }

    // Windows that a command opens are unknown to the fixture, whose teardown deletes the frames
    // of those listed in made. Call this for each such window. A null is ignored, and a reused
    // window that is already listed is not added twice.
    void Keep(TMdiChild *child)
    {
        if (child && !made.contains(child))
            made.append(child);
    }

    // Counts open windows by their present FormId, so a test that overwrites FormId changes the
    // count too.
    int Windows(TChildType kind) const
    {
        int count = 0;
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (MdiCTL::GetChildren(i)->FormId == kind)
                ++count;
        return count;
    }

    // The selection position at which paragraph Paragraph of the box starts;
    // -1 when the box does not hold it.
    static int ParagraphStart(TRichBox *box, int paragraph)
    {
        // A long paragraph wraps over several display lines that share its number. The scan runs
        // from the top, so the first match is the line on which the paragraph begins.
        for (int line = 0; line < box->LineControl().size(); ++line)
            if (box->LineControl()[line].LineParagraphNo == paragraph)
                return box->LineNumberToSelStart(line);
        return -1;
    }

    // A reload builds the window's document afresh, its RTF header too: a
    // header no document has, put there before a command, is gone once the
    // command reloaded.
    static QString ReloadMark() { return QStringLiteral("{not loaded since}"); }
    // Call this before each command under test: once a reload has removed the mark, Reloaded stays
    // true until the mark is set again.
    static void MarkSlice(TMdiChild *child) { child->MwpCntrl.MemoRTFHeader = ReloadMark(); }
    static bool Reloaded(TMdiChild *child) { return child->MwpCntrl.MemoRTFHeader != ReloadMark(); }

    // Answers the search dialog with Pattern once it is shown.
    static void AnswerSearch(const QString &pattern)
    {
        // Call this before the command that opens the dialog. That command blocks in the dialog's
        // own event loop, and the zero timer fires inside it, when the dialog is the active modal
        // widget. The pattern is captured by value because this function has returned by then.
        QTimer::singleShot(0, [pattern] {
            auto *form = qobject_cast<TDialogBox *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << "no search dialog";
            form->DLText->setEditText(pattern);
            form->CmdOK->click();
        });
    }

    TDataBaseOptions savedOptions_;
    TVerseListArray savedUserList_, savedSearchList_;
};

// Two rules are checked. Without a sender the window takes over the main window's setting of this
// one bit; with a sender the bit is inverted and the main window's options are ignored. The text
// is reloaded only if the bit really changed.
TEST_P(MdicformCommandsTest, DisplayOptionsReloadOnlyWhenTheyChange)
{
    TMdiChild *child = Passage(CmdJohn3v16);
    ASSERT_NE(child, nullptr);
    // The compiled King James text has no Strong's numbers, footnotes or
    // variants, so its menu hides their items (again at each reload); here
    // they are shown.
    auto showOptionItems = [child] {
        for (const char *name : {"PopMenuStrongs", "PopMenuFootnotes", "PopMenuVariants"})
            if (QAction *shown = Cmd::PopMenuItem(child, QString::fromLatin1(name)))
                shown->setVisible(true);
    };
    QObject menuItem;
    // In the third row the main window also has footnotes on, yet the window ends with Strong's
    // alone: only the command's own bit is carried over. The last row shows the reverse, that a
    // bit already set in the window survives the change of another.
    struct {
        const char *name;
        TDataBaseOptions program; // the main window's options
        QObject *sender;
        TDataBaseOptions before, after;
    } const cases[] = {
        {"main window, options already match", {}, nullptr, {}, {}},
        {"main window turns Strong's on", {dbStrongs}, nullptr, {}, {dbStrongs}},
        {"main window, Strong's already on", {dbStrongs, dbFootNotes}, nullptr, {dbStrongs}, {dbStrongs}},
        {"menu inverts whatever the main window has", {dbStrongs}, &menuItem, {dbStrongs}, {}},
        {"menu turns it on", {}, &menuItem, {dbFootNotes}, {dbFootNotes, dbStrongs}},
    };
    for (const auto &c : cases) {
        KyvTypes::DataBaseOptions = c.program;
        child->Options = c.before;
        // The reload in the preceding row may have hidden the item again, and the command ignores
        // a hidden item, so this has to be repeated for every row.
        showOptionItems();
        MarkSlice(child);
        Cmd::PopMenuStrongsClick(child, c.sender);
        EXPECT_EQ(child->Options, c.after) << c.name;
        // Rows two, four and five change the options and must reload; rows one and three leave
        // them equal and must not.
        EXPECT_EQ(Reloaded(child), c.before != c.after) << c.name;
        EXPECT_EQ(child->GetNoteNmbr(), CmdJohn3v16) << c.name << ": the reload keeps the verse";
    }

    // A hidden item does nothing, from the main window or the menu.
    QAction *item = Cmd::PopMenuItem(child, QStringLiteral("PopMenuStrongs"));
    ASSERT_NE(item, nullptr);
    item->setVisible(false);
    child->Options = {};
    // With the window's options empty and the main window's bit on, either call below would turn
    // the bit on if the item were visible.
    KyvTypes::DataBaseOptions = {dbStrongs};
    MarkSlice(child);
    // The order matters for the check. If hiding had no effect, the menu call would set the bit
    // and the second call would find it matching, leaving it on. The other way round, the menu
    // call would invert it back to off and only the reload mark would tell.
    Cmd::PopMenuStrongsClick(child, &menuItem);
    Cmd::PopMenuStrongsClick(child, nullptr);
    EXPECT_EQ(child->Options, TDataBaseOptions());
    EXPECT_FALSE(Reloaded(child));
    // A visible item shows the bit as its check mark (until the reload's
    // menu set-up sets it again from the options).
    item->setVisible(true);
    MarkSlice(child);
    Cmd::PopMenuStrongsClick(child, nullptr);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Reloaded(child));

    // Footnotes and variants follow the same rule, each its own bit.
    child->Options = {};
    showOptionItems();
    Cmd::PopMenuFootnotesClick(child, &menuItem);
    // The footnotes command has just reloaded the window, which hides the items again; without
    // this the variants command would do nothing.
    showOptionItems();
    Cmd::PopMenuVariantsClick(child, &menuItem);
    EXPECT_EQ(child->Options, (TDataBaseOptions{dbFootNotes, dbVariants}));
}

TEST_P(MdicformCommandsTest, ParagraphModeAndWordWrapAlwaysReload)
{
    TMdiChild *child = Passage(CmdJohn3v16);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->PopMenuParagraphMode, nullptr);
    const bool before = child->PopMenuParagraphMode->isChecked();
    // Taken before any switching, for the comparison at the end. value() gives an empty string
    // instead of failing when there is no such line.
    const QString verseText = child->MwpCntrl.MemoLines.value(1);
    MarkSlice(child);
    Cmd::PopMenuParagraphModeClick(child, nullptr);
    EXPECT_NE(child->PopMenuParagraphMode->isChecked(), before);
    EXPECT_TRUE(Reloaded(child));
    EXPECT_EQ(child->GetNoteNmbr(), CmdJohn3v16);

    const bool wrap = child->WordWrapFlg;
    MarkSlice(child);
    Cmd::PopMenuWordWrapClick(child, nullptr);
    EXPECT_NE(child->WordWrapFlg, wrap);
    EXPECT_TRUE(Reloaded(child));
    // Each command is a toggle, so a second call of both brings the window back to its first
    // state, which the last two checks confirm.
    Cmd::PopMenuWordWrapClick(child, nullptr);
    Cmd::PopMenuParagraphModeClick(child, nullptr);
    EXPECT_EQ(child->PopMenuParagraphMode->isChecked(), before);
    // The reload may start the slice before the verse.
    EXPECT_TRUE(child->MwpCntrl.MemoLines.contains(verseText)) << "back to the verse as it was";
}

// Choosing an entry takes it out of the history, closes the gap and appends the item that was on
// show. With 0, 1, 2 stored and 3 shown, choosing the oldest shows 0 and leaves 1, 2, 3, so the
// count stays at three.
TEST_P(MdicformCommandsTest, ChoosingTheOldestHistoryEntryKeepsTheCurrentItemOneStepBack)
{
    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    const int items[] = {CmdGenesis1v1, CmdGenesis3v5, CmdJohn3v16, CmdJude1v5};
    for (int item : items)
        Write(NTS, com, item, {QStringLiteral("A note on item %1.").arg(item)});
    TMdiChild *child = MdiCTL::TB_Note(nullptr, QString(), NTS, com, items[0], QString(), false);
    ASSERT_NE(child, nullptr);
    Keep(child);
    for (int i = 1; i < 4; ++i) {
        // The push has to come before the refresh: it stores the item now on show, which
        // FormRefresh then replaces. Three rounds therefore store items 0, 1 and 2 and end on item
        // 3.
        DispNote::DispNote_PushItem(child);
        child->FormRefresh(items[i]);
        ASSERT_EQ(child->GetNoteNmbr(), items[i]);
    }
    // The history, oldest first: items 0, 1, 2; the window shows item 3.
    ASSERT_EQ(DispNote::HistoryCount(child), 3);
    // Entries are numbered from 1 with the oldest first, and the menu tag is that same number, so
    // tag 1 picks this entry.
    ASSERT_EQ(child->State[1].TopicNmbr, items[0]);

    Cmd::PopMenuWindowListClick(child, 1);
    EXPECT_EQ(child->GetNoteNmbr(), items[0]) << "the chosen entry is shown";
    ASSERT_EQ(DispNote::HistoryCount(child), 3);
    EXPECT_EQ(child->State[1].TopicNmbr, items[1]);
    EXPECT_EQ(child->State[2].TopicNmbr, items[2]);
    EXPECT_EQ(child->State[3].TopicNmbr, items[3]) << "the item that was shown is one step back";

    // Esc goes back to it.
    int key = VirtualKeys::VK_ESCAPE;
    // Going back uses up the newest entry, which is why the history holds two entries, not three,
    // in the loop below.
    MdicformKeys::FormKeyDown(child, nullptr, key, TShiftState());
    EXPECT_EQ(child->GetNoteNmbr(), items[3]);

    // A tag outside the history changes nothing.
    for (int tag : {0, -1, 99}) {
        Cmd::PopMenuWindowListClick(child, tag);
        EXPECT_EQ(child->GetNoteNmbr(), items[3]) << tag;
        EXPECT_EQ(DispNote::HistoryCount(child), 2) << tag;
    }
}

// The same rule in a passage window: Genesis 1:1 and 3:5 are stored and John 3:16 is shown.
// Choosing tag 1 shows Genesis 1:1 and leaves Genesis 3:5 and John 3:16 as entries 1 and 2.
TEST_P(MdicformCommandsTest, APassageWindowStepsToTheChosenHistoryEntry)
{
    TMdiChild *child = Passage(CmdGenesis1v1);
    ASSERT_NE(child, nullptr);
    for (int verse : {CmdGenesis3v5, CmdJohn3v16}) {
        DispNote::DispNote_PushItem(child);
        child->FormRefresh(verse);
    }
    ASSERT_EQ(DispNote::HistoryCount(child), 2);
    Cmd::PopMenuWindowListClick(child, 1);
    EXPECT_EQ(child->GetNoteNmbr(), CmdGenesis1v1);
    EXPECT_TRUE(child->FormCaption.contains("Ge 1:1")) << child->FormCaption.toStdString();
    ASSERT_EQ(DispNote::HistoryCount(child), 2);
    EXPECT_EQ(child->State[2].TopicNmbr, CmdJohn3v16) << "the passage that was shown is one step back";
}

TEST_P(MdicformCommandsTest, VerseListAppendsTheSelectedVersesToTheUserList)
{
    TMdiChild *child = Passage(CmdJohn3v16);
    ASSERT_NE(child, nullptr);
    TRichBox *box = child->MWPBox;
    // From the start of John 3:16 through the paragraph break after 3:18, as a
    // drag to the start of the next verse's line selects it.
    ASSERT_EQ(child->IndexLow, CmdJohn3v16);
    // Paragraphs are counted from 1 at the first loaded verse, IndexLow. As the slice starts at
    // John 3:16, verse 19 is paragraph 3 + 1 = 4.
    const int paragraph19 = CmdJohn3v16 + 3 - child->IndexLow + 1;
    const int verse19 = ParagraphStart(box, paragraph19);
    ASSERT_GT(verse19, 0);
    box->SetSelStart(0);
    // Starting at 0, this length ends exactly where verse 19 begins. Verse 19 contributes no
    // character and must not be listed, although the end of the selection touches its line.
    box->SetSelLength(verse19);
    ASSERT_GT(box->GetSelLength(), 0);
    // One entry is there beforehand, so the result shows appending and not replacing: the count
    // goes from 1 to 4, with verses 16, 17 and 18 behind Genesis 1:1.
    KyvTypes::UserVerseList = {1, CmdGenesis1v1};
    Cmd::PopMenuVerseListClick(child, nullptr);
    const TVerseListArray expected{4, CmdGenesis1v1, CmdJohn3v16, CmdJohn3v16 + 1, CmdJohn3v16 + 2};
    EXPECT_EQ(KyvTypes::UserVerseList, expected);
    EXPECT_EQ(KyvTypes::SearchVerseList, expected) << "the current verse list is a copy of the user list";
    EXPECT_EQ(box->GetSelLength(), 0) << "the selection is cleared";

    // Without a selection only the current verse.
    KyvTypes::UserVerseList = {0};
    Cmd::PopMenuVerseListClick(child, nullptr);
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{1, CmdJohn3v16}));
}

TEST_P(MdicformCommandsTest, XrefsOpenOrReuseAWindowAndContextOpensThePassage)
{
    CrossReferences();
    TMdiChild *passage = Passage(CmdJohn3v16);
    ASSERT_NE(passage, nullptr);
    QObject menuItem;

    // With a sender: a new cross-reference window each time.
    Cmd::PopMenuXrefsClick(passage, &menuItem);
    ASSERT_EQ(Windows(ctXRF), 1);
    // The command returns nothing; the window it opened or reused is found in the main window's
    // Child.
    auto *xrefs = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(xrefs, nullptr);
    Keep(xrefs);
    EXPECT_EQ(xrefs->FormId, ctXRF);
    EXPECT_TRUE(xrefs->TSKXrefs);
    EXPECT_EQ(xrefs->XrefVerseNo, CmdJohn3v16);
    const TVerseListArray references{2, CmdGenesis3v5, CmdJude1v5};
    EXPECT_EQ(xrefs->VerseList, references);
    EXPECT_EQ(KyvTypes::SearchVerseList, references);
    EXPECT_FALSE(host->NewWindowFlg) << "the main window's switch is restored";
    Cmd::PopMenuXrefsClick(passage, &menuItem);
    Keep(qobject_cast<TMdiChild *>(host->Child));
    EXPECT_EQ(Windows(ctXRF), 2);
    // Without a sender (a window following another): one is reused.
    Cmd::PopMenuXrefsClick(passage, nullptr);
    // A reused window is already registered, so Keep adds nothing here; it matters only if a new
    // window was opened after all.
    Keep(qobject_cast<TMdiChild *>(host->Child));
    EXPECT_EQ(Windows(ctXRF), 2);
    EXPECT_TRUE(dialogs->Shown().isEmpty());

    // Context in a cross-reference window: the passage at its current verse.
    ASSERT_EQ(xrefs->CurrentVerse(), CmdGenesis3v5);
    const int passages = Windows(ctVSN);
    Cmd::PopMenuContextClick(xrefs, &menuItem);
    auto *context = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(context, nullptr);
    Keep(context);
    EXPECT_EQ(context->FormId, ctVSN);
    EXPECT_EQ(context->GetNoteNmbr(), CmdGenesis3v5);
    // Context may open another passage window or reuse one, so only a drop in their number would
    // be wrong.
    EXPECT_GE(Windows(ctVSN), passages);
    // Context in a passage window does nothing.
    host->Child = nullptr;
    Cmd::PopMenuContextClick(passage, &menuItem);
    EXPECT_EQ(host->Child, nullptr);
}

TEST_P(MdicformCommandsTest, XrefsWithoutACrossReferenceModuleShowMessage62)
{
    TMdiChild *passage = Passage(CmdJohn3v16);
    ASSERT_NE(passage, nullptr);
    QObject menuItem;
    Cmd::PopMenuXrefsClick(passage, &menuItem);
    EXPECT_EQ(Windows(ctXRF), 0);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    // The expected text comes from the message routine itself, so the test checks which message is
    // shown and does not depend on its wording.
    EXPECT_EQ(dialogs->Shown()[0].Text, Msgs::ErrMsgRtn(Msgs::ErrorCrossReferences, QString(), false, false));
}

// A search goes on from the current selection, so repeating the same pattern moves to the next hit
// instead of finding the same one again. The hits are located beforehand with FindText, each from
// one position past the hit before it.
TEST_P(MdicformCommandsTest, NoteSearchTwiceFindsTheNextOccurrence)
{
    TMdiChild *child = Passage(CmdJohn3v16);
    ASSERT_NE(child, nullptr);
    TRichBox *box = child->MWPBox;
    // "world" stands in John 3:16 and three times in 3:17.
    const int first = box->FindText(QStringLiteral("world"), 0);
    const int second = box->FindText(QStringLiteral("world"), first + 1);
    ASSERT_GT(second, first);
    QObject menuItem;
    AnswerSearch(QStringLiteral("world"));
    Cmd::PopMenuSearchClick(child, &menuItem);
    EXPECT_EQ(child->PatternString, QStringLiteral("world"));
    EXPECT_EQ(host->PatternString, QStringLiteral("world"));
    EXPECT_EQ(box->GetSelStart(), first);
    EXPECT_EQ(box->GetSelText(), QStringLiteral("world"));
    AnswerSearch(QStringLiteral("world"));
    Cmd::PopMenuSearchClick(child, &menuItem);
    EXPECT_EQ(box->GetSelStart(), second);
    EXPECT_EQ(box->GetSelText(), QStringLiteral("world"));

    // A selection made in the box (not by a search) counts as well.
    const int third = box->FindText(QStringLiteral("world"), second + 1);
    const int fourth = box->FindText(QStringLiteral("world"), third + 1);
    ASSERT_GT(fourth, third);
    // Selects the third hit by hand; 5 is the length of "world". The next search has to end on the
    // fourth, which shows that the start point is read from the box and not remembered from the
    // last search.
    box->SetSelStart(third);
    box->SetSelLength(5);
    AnswerSearch(QStringLiteral("world"));
    Cmd::PopMenuSearchClick(child, &menuItem);
    EXPECT_EQ(box->GetSelStart(), fourth);

    // Leaving the dialog with Exit searches nothing.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TDialogBox *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->CmdExit->click();
    });
    Cmd::PopMenuSearchClick(child, &menuItem);
    // The selection is still the fourth hit, so leaving the dialog did not even move the caret.
    EXPECT_EQ(box->GetSelStart(), fourth);
}

TEST_P(MdicformCommandsTest, NextPreviousChapterAndBookMoveThroughTheWindowsKeyHandler)
{
    TMdiChild *child = Passage(CmdJohn3v16);
    ASSERT_NE(child, nullptr);
    QObject menuItem;
    // John 3 has 36 verses, so chapter 4 begins at 26122 + 36 = 26158, and John 3:16 is 26122 + 15
    // = 26137.
    constexpr int John4v1 = 26158, Acts1v1 = 26925, John3v1 = 26122, Luke1v1 = 24895;
    struct {
        const char *name;
        void (*command)(TMdiChild *, QObject *);
        int from, to;
    } const cases[] = {
        {"Next", &Cmd::PopMenuNextClick, CmdJohn3v16, CmdJohn3v16 + 1},
        {"Previous", &Cmd::PopMenuPreviousClick, CmdJohn3v16, CmdJohn3v16 - 1},
        {"Next Chapter", &Cmd::PopMenuNextChapterClick, CmdJohn3v16, John4v1},
        {"Next Book", &Cmd::PopMenuNextBookClick, CmdJohn3v16, Acts1v1},
        {"Previous Chapter", &Cmd::PopMenuPreviousChapterClick, CmdJohn3v16, John3v1},
        {"Previous Book", &Cmd::PopMenuPreviousBookClick, John3v1, Luke1v1},
    };
    for (const auto &c : cases) {
        // Each row starts from its own verse, so no row depends on where the one before it ended.
        child->FormRefresh(c.from);
        ASSERT_EQ(child->GetNoteNmbr(), c.from) << c.name;
        c.command(child, &menuItem);
        EXPECT_EQ(child->GetNoteNmbr(), c.to) << c.name;
    }
}

// A step in the notes window of a note set brings its audio button's hint,
// which reads the item aloud, up to date.
TEST_P(MdicformCommandsTest, AStepInANoteSetWindowSetsUpItsAudioButton)
{
    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    for (int item : {CmdGenesis1v1, CmdGenesis3v5, CmdJohn3v16})
        Write(NTS, com, item, {QStringLiteral("A note on item %1.").arg(item)});
    // The window opens on the middle one of three items, so there is a neighbour to step to in
    // both directions.
    TMdiChild *child = MdiCTL::TB_Note(nullptr, QString(), NTS, com, CmdGenesis3v5, QString(), false);
    ASSERT_NE(child, nullptr);
    Keep(child);
    QObject menuItem;
    MdicformToolBar::TChildToolBar *bar = MdicformToolBar::ToolBarOf(child);
    constexpr int audioHint = 12;
    for (auto command : {&Cmd::PopMenuNextClick, &Cmd::PopMenuPreviousClick}) {
        // A text that no step would produce; if it is still there afterwards, the hint was not
        // rebuilt.
        bar->Hints[audioHint] = QStringLiteral("stale");
        command(child, &menuItem);
        EXPECT_NE(bar->Hints[audioHint], QStringLiteral("stale"));
    }
}

TEST_P(MdicformCommandsTest, ThemesAndUserNoteOpenTheirNoteSetAtTheVerse)
{
    QStringList &tabs = Common::WindowTabModules();
    const QStringList savedTabs = tabs;
    // The list is emptied so that the Themes set is not yet among the tabs; the command then asks
    // whether to add it, and the scripted dialogs answer.
    tabs.clear();
    const TNotePtr themes = CreateSet(QStringLiteral("Themes"), mcThemes);
    Write(NTS, themes, CmdJohn3v16, {QStringLiteral("Love.")});
    Write(NTS, themes, CmdGenesis1v1, {QStringLiteral("Creation.")});
    TMdiChild *passage = Passage(CmdJohn3v16);
    ASSERT_NE(passage, nullptr);
    QObject menuItem;

    Cmd::PopMenuThemesClick(passage, &menuItem);
    auto *opened = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(opened, nullptr);
    Keep(opened);
    EXPECT_EQ(opened->FormId, ctNTS);
    EXPECT_EQ(opened->NotePtr, themes);
    EXPECT_EQ(opened->GetNoteNmbr(), CmdJohn3v16);
    EXPECT_TRUE(tabs.contains(QStringLiteral("Themes"))) << "offered for the tabs and accepted";
    ASSERT_EQ(dialogs->Shown().size(), 1) << "the offer is a question";

    // Without a sender the window's own item number counts.
    passage->SetNoteNmbr(CmdGenesis1v1);
    Cmd::PopMenuThemesClick(passage, nullptr);
    opened = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(opened, nullptr);
    Keep(opened);
    EXPECT_EQ(opened->GetNoteNmbr(), CmdGenesis1v1);
    tabs = savedTabs;

    // User Note: the user's set at the verse, never the set already shown.
    const TNotePtr user = CreateSet(QStringLiteral("Notes"), mcNotes);
    Write(NTS, user, CmdGenesis1v1, {QStringLiteral("My note.")});
    // This is the Themes window, now at Genesis 1:1. Its own set differs from the user's set, so
    // the command has something to open.
    TMdiChild *notes = opened;
    notes->UserNotePtr = user;
    host->Child = nullptr;
    Cmd::PopMenuUserClick(notes, &menuItem);
    opened = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(opened, nullptr);
    Keep(opened);
    EXPECT_EQ(opened->NotePtr, user);
    EXPECT_EQ(opened->GetNoteNmbr(), CmdGenesis1v1);
    host->Child = nullptr;
    // Now the window shows the very set that is named as the user's, and the command must leave
    // Child null.
    opened->UserNotePtr = opened->NotePtr;
    Cmd::PopMenuUserClick(opened, &menuItem);
    EXPECT_EQ(host->Child, nullptr);
}

TEST_P(MdicformCommandsTest, BookmarkAnnotateLibraryAndEditReachTheirOwners)
{
    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    Write(NTS, com, CmdJohn3v16, {QStringLiteral("God so loved the world: a note.")});
    TMdiChild *child = MdiCTL::TB_Note(nullptr, QString(), NTS, com, CmdJohn3v16, QString(), false);
    ASSERT_NE(child, nullptr);
    Keep(child);
    QObject menuItem;

    // The hooks write one line per call into this list, so a single comparison covers which owner
    // was reached, with what arguments and in which order.
    QStringList calls;
    Cmd::Hooks.BookMarks.Set([&](const QString &, TNoteType noteType, TNotePtr notePtr, int verse, int selStart) {
        calls << QStringLiteral("bookmark %1 %2 %3 %4").arg(noteType).arg(notePtr).arg(verse).arg(selStart);
    });
    Cmd::Hooks.Annotate.Set([&](TNoteType noteType, TNotePtr version, int verse, unsigned) {
        calls << QStringLiteral("annotate %1 %2 %3").arg(noteType).arg(version).arg(verse);
    });
    Cmd::Hooks.LibraryIndicies.Set([&] { calls << QStringLiteral("library"); });
    MdiChildHooks::Display.BasicEditorFormInit.Set(
        [&](QObject *, TNoteType noteType, TNotePtr notePtr, int number, const QString &, const QString &word,
            int line, int character, TEditorSource) -> QObject * {
            calls << QStringLiteral("edit %1 %2 %3 [%4] %5 %6")
                         .arg(noteType)
                         .arg(notePtr)
                         .arg(number)
                         .arg(word)
                         .arg(line)
                         .arg(character);
            // The hook only records the request; null stands for no editor window having been
            // opened.
            return nullptr;
        });
    // The bookmark takes its position from this field and not from the box; the 7 comes back as
    // the last number of its line.
    child->MwpCntrl.MemoSelStart = 7;
    Cmd::PopMenuBookMarkClick(child, &menuItem);
    Cmd::PopMenuLibraryClick(child, &menuItem);
    // The note as the annotation leaves it: the window shows it afterwards.
    Write(NTS, com, CmdJohn3v16, {QStringLiteral("God so loved the world: a note, annotated.")});
    Cmd::PopMenuAnnotateClick(child, &menuItem);
    EXPECT_TRUE(child->MwpCntrl.MemoLines.join(u'\n').contains(QStringLiteral("annotated")))
        << "annotation reloads: " << child->MwpCntrl.MemoLines.join(u'\n').toStdString();
    // The editor opens the note at the caret's word: select "loved".
    TRichBox *box = child->MWPBox;
    const int loved = box->FindText(QStringLiteral("loved"), 0);
    ASSERT_GT(loved, 0);
    // Only the caret is placed, at the start of the word and with no length; the command has to
    // work out the word "loved" itself.
    box->SetSelStart(loved);
    Cmd::PopMenuEditClick(child, &menuItem);
    const QStringList expected{
        QStringLiteral("bookmark %1 %2 %3 7").arg(NTS).arg(com).arg(CmdJohn3v16),
        QStringLiteral("library"),
        QStringLiteral("annotate %1 %2 %3").arg(NTS).arg(com).arg(CmdJohn3v16),
        QStringLiteral("edit %1 %2 %3 [loved] 0 %4").arg(NTS).arg(com).arg(CmdJohn3v16).arg(-loved),
    };
    EXPECT_EQ(calls.join(" | ").toStdString(), expected.join(" | ").toStdString());
    // The edit command has also copied the box's caret into this field, which still held 7 before.
    EXPECT_EQ(child->MwpCntrl.MemoSelStart, loved);
    // The recording lambdas refer to locals of this test, so they have to be taken out before
    // those go out of scope.
    Cmd::Hooks.BookMarks.Reset();
    Cmd::Hooks.Annotate.Reset();
    Cmd::Hooks.LibraryIndicies.Reset();
    MdiChildHooks::Display.BasicEditorFormInit.Reset();
}

TEST_P(MdicformCommandsTest, VerseListInAListWindowTakesItsEntriesFromFirstToLast)
{
    // Deliberately not in Bible order: the result must keep the order of the entries in the
    // window, with Jude before Genesis.
    const TVerseListArray list{4, CmdJude1v5, CmdGenesis1v1, CmdJohn3v16, CmdGenesis3v5};
    MdiCTL::TB_Xref(nullptr, list, 0, 0, {}, {}, false, false, QString());
    auto *xrefs = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(xrefs, nullptr);
    Keep(xrefs);
    ASSERT_EQ(xrefs->CurrentVerse(), CmdJude1v5);
    // The first two entries: from the start into the second paragraph.
    TRichBox *box = xrefs->MWPBox;
    const int second = ParagraphStart(box, 2);
    ASSERT_GT(second, 0);
    box->SetSelStart(0);
    // Ends four characters into the second entry. An entry that is only partly selected counts in
    // full, so both are taken.
    box->SetSelLength(second + 4);
    Cmd::PopMenuVerseListClick(xrefs, nullptr);
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{2, CmdJude1v5, CmdGenesis1v1}));

    // A lexicon window takes the verses of the link at its caret.
    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    Write(NTS, com, CmdJohn3v16, {QStringLiteral("See \\\\#Gen 3:5\\\\ on the tempter.")});
    TMdiChild *note = MdiCTL::TB_Note(nullptr, QString(), NTS, com, CmdJohn3v16, QString(), false);
    ASSERT_NE(note, nullptr);
    Keep(note);
    const int link = note->MWPBox->FindText(QStringLiteral("Gen 3:5"), 0);
    ASSERT_GE(link, 0);
    // Puts the caret two characters inside the link with nothing selected, so the verses can only
    // come from the link itself.
    note->MWPBox->SetSelStart(link + 2);
    note->MWPBox->SetSelLength(0);
    // The note type alone sends the command down the lexicon path, so an ordinary note window can
    // serve for it. The real type is put back right after the call.
    note->NoteType = GRK;
    Cmd::PopMenuVerseListClick(note, nullptr);
    note->NoteType = NTS;
    // Here the link's verse replaces the current search list, and the user list is not appended
    // to, unlike in the other windows.
    EXPECT_EQ(KyvTypes::SearchVerseList, (TVerseListArray{1, CmdGenesis3v5}));
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{2, CmdJude1v5, CmdGenesis1v1})) << "the user list stays";
}

TEST_P(MdicformCommandsTest, WordCountAndHelpTopicPerKind)
{
    TMdiChild *child = Passage(CmdJohn3v16);
    ASSERT_NE(child, nullptr);
    child->MWPBox->SetSelStart(child->MWPBox->FindText(QStringLiteral("world"), 0));
    child->MWPBox->SetSelLength(5);
    QString selected;
    TNoteType noteType = ntUndefined;
    // Set up before the command, which blocks in the dialog. Capturing by reference works because
    // the timer runs while the command is still busy and these locals are alive.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TWordCount *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "no word count dialog";
        selected = form->SearchWord->currentText();
        noteType = form->NoteType;
        form->CmdExit->click();
    });
    Cmd::PopMenuWordCountClick(child, nullptr);
    EXPECT_EQ(selected, QStringLiteral("world"));
    EXPECT_EQ(noteType, VSN);

    const struct {
        TChildType kind;
        Msgs::THelpIds help;
    } topics[] = {{ctXRF, Msgs::HelpChildXref},
                  {ctSCH, Msgs::HelpChildSearch},
                  {ctVSN, Msgs::HelpChildPassage},
                  {ctNTS, Msgs::HelpChildNotes},
                  {ctIMG, Msgs::HelpChildImage}};
    for (const auto &t : topics) {
        // The help topic depends on FormId alone, so one passage window stands in for all five
        // kinds. Its real kind is restored after the loop.
        child->FormId = t.kind;
        EXPECT_EQ(Cmd::PopMenuHelpId(child), t.help) << int(t.kind);
    }
    child->FormId = ctVSN;
}

TEST_P(MdicformCommandsTest, AFollowingCrossReferenceWindowShowsTheReferencesOfTheNewVerse)
{
    const TNotePtr tsk = CrossReferences();
    Write(NTS, tsk, CmdGenesis1v1, {QStringLiteral("See \\\\#John 1:1\\\\")});
    TMdiChild *passage = Passage(CmdJohn3v16);
    ASSERT_NE(passage, nullptr);
    QObject menuItem;
    Cmd::PopMenuXrefsClick(passage, &menuItem);
    auto *xrefs = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(xrefs, nullptr);
    Keep(xrefs);
    // The window has to be set to follow others before FormSync is called on it, as a step in a
    // followed window would.
    xrefs->SetSyncScrolling(true);
    ASSERT_TRUE(xrefs->GetSyncScrolling());
    constexpr int John1v1 = 26046;
    xrefs->FormSync(CmdGenesis1v1);
    EXPECT_EQ(Windows(ctXRF), 1) << "the window itself is reused";
    EXPECT_EQ(xrefs->VerseList, (TVerseListArray{1, John1v1}));
    EXPECT_EQ(xrefs->XrefVerseNo, CmdGenesis1v1);
    // A verse without references: logged, no box on each step; the window
    // keeps what it shows.
    xrefs->FormSync(CmdGenesis1v1 + 1);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_EQ(xrefs->VerseList, (TVerseListArray{1, John1v1}));
}

TEST_P(MdicformCommandsTest, ContextInASearchWindowOpensTheHitInItsVersion)
{
    DLLSrch::ClearRange();
    TVerseListArray list;
    ASSERT_EQ(DLLSrch::SearchWd(VSN, 0, {}, QStringLiteral("begotten"), list), 0);
    // TB_Srch is not handed the hits or the pattern; they are left for it beforehand in the
    // current verse list and in the main window's search text.
    KyvTypes::SearchVerseList = list;
    host->search_text = QStringLiteral("begotten");
    MdiCTL::TB_Srch(nullptr, VSN, 0, {}, false);
    TMdiChild *hits = MdiCTL::GetActiveChild();
    ASSERT_NE(hits, nullptr);
    Keep(hits);
    ASSERT_EQ(hits->FormId, ctSCH);
    const int verse = hits->CurrentVerse();
    ASSERT_GT(verse, 0);
    // Emptied so that the window found here afterwards can only be the one Context has put there.
    host->Child = nullptr;
    QObject menuItem;
    Cmd::PopMenuContextClick(hits, &menuItem);
    auto *opened = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(opened, nullptr);
    Keep(opened);
    EXPECT_EQ(opened->FormId, ctVSN);
    // The search ran over module 0, and the passage has to open in that same module.
    EXPECT_EQ(opened->NotePtr, 0);
    EXPECT_EQ(opened->GetNoteNmbr(), verse);
    DLLSrch::ClearRange();
}

// The parameter reaches StartHost through GetParam: false gives the plain frame, true the MDI
// area. Each test thus runs twice, with Plain or Mdi at the end of its name.
INSTANTIATE_TEST_SUITE_P(Modes, MdicformCommandsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace

} // namespace MdicformCommandsTestUnit
