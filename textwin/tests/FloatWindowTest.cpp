// Pop-ups over the compiled King James module and text note sets written by
// the engine's writer: what the text under the pointer is taken for, what a
// pop-up shows, its tabs, where it is placed, and a picture of a verse
// pop-up over a passage window.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/CommonModuleQueries.h"
#include "core/Msgs.h"
#include "search/GreekParsing.h"
#include "textwin/FloatExt.h"
#include "textwin/FloatHover.h"
#include "textwin/ui/Float.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/RichBox.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

namespace FloatWindowTestUnit {

// Verses are numbered through the whole Bible from 1, without starting again at a book or chapter.
constexpr int Genesis1v1 = 1;
// The last verse of the Old Testament; the next number, 23146, is the first verse of Matthew.
constexpr int Malachi4v6 = 23145;
constexpr int John3v16 = 26137;

// Each test runs twice, once for either value of its bool parameter. Tests open real windows and
// pop-ups, and the helpers fill in the shared hover state that the hover timer would otherwise
// have prepared.
class FloatWindowTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or a failed assertion in the base class only leaves the base's own SetUp, so it
        // has to be checked before going on here.
        if (IsSkipped() || HasFatalFailure())
            return;
        FloatHover::ResetState();
        // The last link outlives a test. Left in place, it would make the first classification of
        // the same link return 1 instead of 2.
        FloatExt::LastHyperText().clear();
        Float::InstallFloat();
    }
    void TearDown() override
    {
        // Pop-ups and hover state go first and the base fixture last, the reverse of SetUp.
        FloatHover::HideAllFloatingWindows(QStringLiteral("test"));
        FloatHover::ResetState();
        KjvNoteSetFixture::TearDown();
    }

    // A text note set whose control file says whether its words carry
    // Strong's numbers.
    TNotePtr StrongsSet(const QString &abbr, TModuleCode code)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.ModuleCode = code;
        control.NoteType = BibleFil::ModuleCodeToNoteType(code);
        // This flag is what lets a bare number in the set's text, such as #430, be taken for a
        // Strong's number.
        control.StrongsNumbers = true;
        control.AssociatedBibleVersion = QStringLiteral("KJV");
        const QString path = noteSetData_ + abbr;
        // The control file is written to the set's own folder before the set is added from the
        // same control data and path.
        EXPECT_TRUE(
            BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        // Read before EndAccess, while the module just added is still the current one.
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }
    // The default set of a type is where a Greek or Hebrew number leads when the text names no
    // module.
    void MakeDefault(TNoteType noteType, TNotePtr notePtr)
    {
        BibleFil::BibleCtl->ReplaceDefaultNote(noteType, notePtr, 0);
        BibleFil::BibleCtl->EndAccess();
    }
    void Select(TNoteType noteType, TNotePtr notePtr)
    {
        // Finding the module makes it the current one, and the selection then applies to that. An
        // assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(BibleFil::BibleCtl->FindModuleType(noteType, notePtr));
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
    }
    // The classification of a hypertext span and a word in a window of
    // (NoteType, NotePtr) at item NoteNmbr.
    int Classify(const QString &hypertext, const QString &word, TNoteType noteType, TNotePtr notePtr, int noteNmbr,
                 THT &ht, bool wordLookup = false)
    {
        // The text with and without codes is the same here. The result is 0 for plain text, 1 for
        // the same link as last time and 2 for a new one.
        FloatExt::TPointerText at;
        at.Hypertext = hypertext;
        at.HypertextWithCode = hypertext;
        at.Word = word;
        return FloatExt::IsFloatingHyperText(at, ht, noteType, notePtr, noteNmbr, wordLookup);
    }
    TMdiChild *OpenPassage(int verse)
    {
        // May return null, so callers check the window before they use it.
        TMdiChild *child = MdiCTL::TB_Text(nullptr, verse, 0, {}, {});
        if (child)
            made.append(child);
        return child;
    }
    // The pop-up the hover timer would open for HT over Child's text.
    TFloatingWindow *PopUp(TMdiChild *child, const THT &ht, TCaret caret = TCaret{20, 20, -1})
    {
        // OpenFloatingWindow is given no target: it works from the control, the hypertext and the
        // caret in the shared state, so all three are set before the call.
        FloatHover::TState &s = FloatHover::State();
        s.FloatControl = child;
        s.FloatHT = ht;
        s.FloatCaret = caret;
        TFloatingWindow *popup = nullptr;
        bool retry = false;
        EXPECT_TRUE(Float::OpenFloatingWindow(popup, retry));
        // Opening does not put the pop-up on the stack; that is left to the caller. Unless it is
        // there, HideAllFloatingWindows in TearDown cannot find it.
        if (popup)
            s.FloatingWindows.append(popup);
        return popup;
    }
    static QString Document(const TFloatingWindow *popup) { return popup->MwpCntrl.MemoLines.join(QLatin1Char('\n')); }
};

TEST_P(FloatWindowTest, TheTextUnderThePointerIsClassifiedInItsFixedOrder)
{
    const TNotePtr greek = CreateSet(QStringLiteral("GLex"), mcGreek);
    const TNotePtr hebrew = CreateSet(QStringLiteral("HLex"), mcHebrew);
    // With defaults in place, the checks can tell that a number leads to these very sets and not
    // just to the right language.
    MakeDefault(GRK, greek);
    MakeDefault(HEB, hebrew);
    const TNotePtr tr = engine.AddBible(QStringLiteral("TR"), mcBible);
    const TNotePtr text = StrongsSet(QStringLiteral("KJVT"), mcBibleText);
    // This character in front of a number marks it as a Strong's number inside a word.
    const QChar strongs(0xFF44);

    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    THT ht;
    EXPECT_EQ(Classify("# Joh 3:16", "Joh", NTS, com, Genesis1v1, ht), 2);
    EXPECT_EQ(ht.NoteType, VSN);
    EXPECT_EQ(ht.XrefType, xtXrefs);
    // The first element is the count and the verses follow it, so one verse makes a list of two.
    EXPECT_EQ(ht.xrefs, (TVerseListArray{1, John3v16}));
    EXPECT_EQ(ht.NotePtr, KyvTypes::CurrentBibleVersion);
    // The word differs from the call before but the hypertext does not: only the hypertext decides
    // whether a link is new.
    EXPECT_EQ(Classify("# Joh 3:16", "3:16", NTS, com, Genesis1v1, ht), 1) << "the same link again";
    EXPECT_EQ(Classify("see passage Gen.3.5", "Gen.3.5", NTS, com, Genesis1v1, ht), 2);
    EXPECT_EQ(ht.XrefType, xtPassage);
    // Genesis 1 has 31 verses and chapter 2 has 25, so 3:5 is 31 + 25 + 5 = 61.
    EXPECT_EQ(ht.NoteNmbr, 61);

    EXPECT_EQ(Classify("{a}", "{a}", NTS, 0, John3v16, ht), 2);
    EXPECT_TRUE(ht.FootnoteMarker);
    EXPECT_EQ(ht.NoteModifier, "{a}");
    // A footnote mark names no place, so it takes the item number of the window it stands in.
    EXPECT_EQ(ht.NoteNmbr, John3v16);

    // Such a number comes from the word alone, without any hypertext. Whether it counts as new is
    // not the point here, so a result other than 0 will do.
    ASSERT_NE(Classify(QString(), strongs + QStringLiteral("25"), VSN, 0, John3v16, ht), 0);
    EXPECT_EQ(ht.NoteType, GRK);
    EXPECT_EQ(ht.NotePtr, greek);
    EXPECT_EQ(ht.NoteNmbr, 25);

    // The leading zero decides, not the window: 0123 in the Greek set leads to Hebrew, and 123 in
    // the Hebrew set leads to Greek.
    ASSERT_NE(Classify("0123", "0123", GRK, greek, 5, ht), 0);
    EXPECT_EQ(ht.NoteType, HEB) << "a leading zero is a Hebrew number";
    EXPECT_EQ(ht.NotePtr, hebrew);
    ASSERT_NE(Classify("123", "123", HEB, hebrew, 5, ht), 0);
    EXPECT_EQ(ht.NoteType, GRK);
    EXPECT_EQ(ht.NotePtr, greek);

    // The number 430 does not tell its language, so the verse does: Hebrew up to Malachi 4:6 and
    // Greek from the verse after it.
    for (const auto &[verse, language] : {std::pair{Malachi4v6, HEB}, std::pair{Malachi4v6 + 1, GRK}}) {
        ASSERT_NE(Classify(QString(), QStringLiteral("#430"), NTS, text, verse, ht), 0) << verse;
        EXPECT_EQ(ht.NoteType, language) << verse;
        EXPECT_EQ(ht.NoteNmbr, 430);
    }

    // The parsing descriptions come from the message file.
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false), Msgs::lmLoaded);
    // Has to follow the loading of the messages, since the descriptions are read from them. The
    // two are taken down in the opposite order below.
    GreekParsing::InitaliseParsingsCodes();
    ASSERT_NE(Classify("{V-PAI-3S}", "V-PAI-3S", VSN, tr, John3v16, ht), 0);
    EXPECT_TRUE(ht.GreekParsing);
    EXPECT_EQ(ht.NoteType, LAT);
    // The parsing's description is passed on through the same list as a Latin definition, which
    // goes with the note type LAT.
    EXPECT_FALSE(FloatExt::LatinDefinition().isEmpty());
    // The return value is left unchecked, because the text may still be a link of another kind;
    // only the parsing flag matters.
    Classify("{V-PAI-3S N-NSM}", "V-PAI-3S", VSN, tr, John3v16, ht);
    EXPECT_FALSE(ht.GreekParsing) << "a code of two tokens is not a parsing";
    Classify("{V-PAI-3S}", "V-PAI-3S", VSN, 0, John3v16, ht);
    EXPECT_FALSE(ht.GreekParsing) << "the King James text carries no parsings";
    GreekParsing::ClearParsingsCodes();
    Msgs::EndMessages();

    EXPECT_EQ(Classify(QString(), QStringLiteral("plain"), VSN, 0, John3v16, ht), 0);
    EXPECT_EQ(Classify(QString(), QString(), VSN, 0, John3v16, ht), 0);
}

TEST_P(FloatWindowTest, AFootnotePopupShowsOnlyItsOwnFootnote)
{
    // The footnotes stand in the same note as the title and the body, so the lines for {b} have to
    // begin at its mark and stop before {c}.
    const TNotePtr set = CreateSet(QStringLiteral("Com"), mcNotes);
    Write(NTS, set, John3v16, {"Title line", "Body of the note.", "{a} first footnote", "{b} second footnote",
                               "{c} third footnote"});
    THT ht;
    ASSERT_NE(Classify("{b}", "{b}", NTS, set, John3v16, ht), 0);
    const QStringList lines = FloatExt::FloatingWindowLines(ht, {});
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains("{b} second footnote")) << lines.join(" | ").toStdString();
    EXPECT_FALSE(lines.join(' ').contains("third footnote")) << lines.join(" | ").toStdString();
    EXPECT_FALSE(lines.join(' ').contains("first footnote"));
}

TEST_P(FloatWindowTest, AVerseListShowsTwoHundredVersesAndFollowsVersionMarkers)
{
    THT ht;
    ht.NoteType = VSN;
    ht.NotePtr = 0;
    ht.XrefType = xtXrefs;
    // The count comes first and 250 verses follow. The result is cut at MaxFloatingVerses without
    // an error, and it starts with the first verse of the list.
    ht.xrefs = {250};
    for (int v = 1; v <= 250; ++v)
        ht.xrefs.append(v);
    QStringList lines;
    FloatExt::GetVerseText(ht, lines, {});
    EXPECT_EQ(lines.size(), FloatExt::MaxFloatingVerses);
    EXPECT_TRUE(lines.first().contains("In the beginning God created")) << lines.first().toStdString();

    const TNotePtr second = engine.AddBible(QStringLiteral("KJ2"), mcBible);
    // The count of 2 includes the marker. A number of VersionMarkerBase plus a Bible's pointer is
    // no verse: it adds no line, but switches the verses after it, and ht.NotePtr, to that Bible.
    ht.xrefs = {2, FloatExt::VersionMarkerBase + second, John3v16};
    ht.NotePtr = 0;
    lines.clear();
    FloatExt::GetVerseText(ht, lines, {});
    EXPECT_EQ(ht.NotePtr, second);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("For God so loved")) << lines[0].toStdString();
}

TEST_P(FloatWindowTest, TabsAreOfferedOnlyWhereOtherModulesCanShowTheText)
{
    const TNotePtr greek = CreateSet(QStringLiteral("GLex"), mcGreek);
    const TNotePtr topics = CreateSet(QStringLiteral("Top"), mcTopics);
    // Builds a plain target; the special kinds are made from it by setting one flag each.
    auto target = [](TNoteType type, TNotePtr ptr, int nmbr) {
        THT ht;
        ht.NoteType = type;
        ht.NotePtr = ptr;
        ht.NoteNmbr = nmbr;
        return ht;
    };
    struct TCase {
        const char *name;
        THT ht;
        bool suppressed;
    };
    THT footnote = target(NTS, 0, 1);
    footnote.FootnoteMarker = true;
    THT original = target(NTS, 0, 0);
    original.OriginalLanguageText = true;
    THT parsing = target(LAT, 0, 0);
    parsing.GreekParsing = true;
    // The Greek and Hebrew rows test the upper ends of the numbering: 5624 still gets tabs, while
    // 5625 and 8675 lie beyond it. A pointer of -1 stands for no module at all.
    const TCase cases[] = {
        {"a verse", target(VSN, 0, John3v16), false},
        {"no module", target(VSN, -1, John3v16), true},
        {"Greek up to 5624", target(GRK, greek, 5624), false},
        {"Greek above 5624", target(GRK, greek, 5625), true},
        {"Hebrew above 8674", target(HEB, 0, 8675), true},
        {"a topic module", target(TPC, topics, 1), true},
        {"a picture", target(IMG, 0, 1), true},
        {"a footnote", footnote, true},
        {"original-language text", original, true},
        {"a parsing", parsing, true},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FloatExt::TabControlSuppressTabs(c.ht), c.suppressed) << c.name;

    // Filled in by TabControlTabs with the index of the tab for the given module.
    int current = -1;
    EXPECT_TRUE(FloatExt::TabControlTabs(VSN, 0, current).isEmpty()) << "no second selected Bible";
    const TNotePtr second = engine.AddBible(QStringLiteral("AKJ"), mcBible);
    Select(VSN, 0);
    Select(VSN, second);
    // AKJ stands before KJV, so the tab of the version being shown, module 0, has index 1.
    EXPECT_EQ(FloatExt::TabControlTabs(VSN, 0, current), (QStringList{"AKJ", "KJV"}));
    EXPECT_EQ(current, 1);
}

TEST_P(FloatWindowTest, AVersePopupOverAPassageWindowWithTabsAndAPicture)
{
    const TNotePtr second = engine.AddBible(QStringLiteral("AKJ"), mcBible);
    Select(VSN, 0);
    Select(VSN, second);
    KyvTypes::Opt.SetFloatingWindowFontSize(10);
    TMdiChild *child = OpenPassage(Genesis1v1);
    ASSERT_NE(child, nullptr);
    child->resize(700, 500);
    THT ht;
    ASSERT_TRUE(Common::HTPARSE(QStringLiteral("# Joh 3:16"), ht, NTS, 0, Genesis1v1));
    // Fixes the version to module 0, the King James text, so the tab expected to be current is
    // known.
    ht.NotePtr = 0;
    TFloatingWindow *popup = PopUp(child, ht);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(Document(popup).contains("For God so loved")) << Document(popup).toStdString();
    // There is one tab for each of the two Bibles selected above.
    ASSERT_EQ(popup->TabControl->count(), 2);
    EXPECT_EQ(popup->TabControl->tabText(popup->TabControl->currentIndex()), "KJV");
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));

    // The picture: the passage window with the pop-up where it opened.
    child->MWPBox->PaintRichBoxNow();
    // This takes the window and its child widgets only. The pop-up is a window of its own, so it
    // has to be drawn on top separately.
    QPixmap picture = child->grab();
    {
        QPainter painter(&picture);
        // The difference between the two screen positions is the pop-up's place within the
        // picture.
        painter.drawPixmap(popup->mapToGlobal(QPoint()) - child->mapToGlobal(QPoint()), popup->grab());
    }
    const QString dir = QDir::currentPath() + QStringLiteral("/pictures");
    QDir().mkpath(dir);
    // Each mode has its own file name, so the second run does not overwrite the picture of the
    // first.
    EXPECT_TRUE(picture.save(dir + (GetParam() ? QStringLiteral("/VersePopupMdi.png") : QStringLiteral("/VersePopup.png"))));

    // Tab 0 is AKJ. Changing the tab must alter the pop-up's own target as well as the text it
    // shows.
    popup->TabControl->setCurrentIndex(0);
    EXPECT_EQ(popup->HT.NotePtr, second) << "the other tab shows the other version";
    EXPECT_TRUE(Document(popup).contains("For God so loved"));
}

TEST_P(FloatWindowTest, EscapeInTheSecondPopupHidesItAndKeepsTheFirst)
{
    TMdiChild *child = OpenPassage(Genesis1v1);
    ASSERT_NE(child, nullptr);
    THT ht;
    ASSERT_TRUE(Common::HTPARSE(QStringLiteral("# Joh 3:16"), ht, NTS, 0, Genesis1v1));
    ht.NotePtr = 0;
    TFloatingWindow *first = PopUp(child, ht);
    ASSERT_NE(first, nullptr);
    // The first pop-up becomes the control the second is opened from, as when a link inside a
    // pop-up is followed.
    FloatHover::State().FloatControl = first;
    FloatHover::State().FloatHT = ht;
    TFloatingWindow *second = nullptr;
    bool retry = false;
    ASSERT_TRUE(Float::OpenFloatingWindow(second, retry));
    FloatHover::State().FloatingWindows.append(second);
    // 27 is Escape. The handler sets the key to 0 once it has used it.
    int key = 27;
    second->MwpBoxKeyDown(key, {});
    EXPECT_EQ(key, 0);
    // The second pop-up is hidden rather than deleted at once, so it can still be asked.
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(first->isVisible());
    // The pointer moving back into the first closes the ones above it: its
    // box sees moves without a button held.
    ASSERT_TRUE(first->MwpBox->hasMouseTracking());
    const QPoint at(10, 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(first->MwpBox->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(first->MwpBox, &move);
    EXPECT_EQ(FloatHover::TopFloatingWindow(), first);
}

// The pop-up opened over a passage window leaves the hovered line in sight:
// its rectangle starts below the line's on the screen, or ends above it.
TEST_P(FloatWindowTest, AnOpenedPopUpLeavesTheHoveredLineVisible)
{
    TMdiChild *child = OpenPassage(Genesis1v1);
    ASSERT_NE(child, nullptr);
    child->resize(700, 500);
    child->show();
    // The window is shown and its events are handled first, so that the positions read below are
    // those of the laid-out window.
    QApplication::processEvents();
    THT ht;
    ASSERT_TRUE(Common::HTPARSE(QStringLiteral("# Joh 3:16"), ht, NTS, 0, Genesis1v1));
    ht.NotePtr = 0;
    // Two heights in the text, so the rule is tried for more than one hovered line.
    for (const int y : {20, 60}) {
        SCOPED_TRACE(y);
        const TCaret caret{40, y, -1};
        int top = 0, bottom = 0;
        ASSERT_TRUE(child->MWPBox->LineSpanAt(QPoint(caret.X, caret.Y), top, bottom));
        ASSERT_LE(top, caret.Y);
        ASSERT_GT(bottom, caret.Y);
        // The line's bottom is the first row below it, while a rectangle made from two corners
        // includes both; hence bottom - 1.
        const QRect line(child->MWPBox->mapToGlobal(QPoint(0, top)), child->MWPBox->mapToGlobal(QPoint(600, bottom - 1)));
        TFloatingWindow *popup = PopUp(child, ht, caret);
        ASSERT_NE(popup, nullptr);
        const QRect placed = popup->frameGeometry();
        EXPECT_FALSE(placed.intersects(line)) << "pop-up " << placed.top() << ".." << placed.bottom() << ", line "
                                              << line.top() << ".." << line.bottom();
        // Not touching would also be true of a pop-up beside the line, so this asks for a clear
        // separation in height.
        EXPECT_TRUE(placed.top() > line.bottom() || placed.bottom() < line.top());
        // Closed before the next round, so that only one pop-up is open at a time.
        FloatHover::HideAllFloatingWindows(QStringLiteral("test"));
    }
}

// The top is worked out in three steps. For a line from 500 to 518, a pop-up 200 high would end
// below 600, so it goes above, at 300 less the gap. One 500 high by a line from 250 to 268 fits on
// neither side and starts at 600 - 500 = 100, even though it covers the line.
TEST_P(FloatWindowTest, ThePopUpGoesBelowTheHoveredLineOrAboveIt)
{
    // A pop-up 200 high; the hovered line from 100 to 118 on the screen.
    const QRect area(0, 0, 800, 600);
    const int gap = Float::FloatLineGap;
    EXPECT_EQ(Float::FloatWindowTop(200, 100, 118, area), 118 + gap) << "below the line";
    // Near the bottom of the area it goes above the line.
    EXPECT_EQ(Float::FloatWindowTop(200, 500, 518, area), 500 - gap - 200);
    // Room on neither side: it ends at the area's bottom.
    EXPECT_EQ(Float::FloatWindowTop(500, 250, 268, area), 100);
    // A null rectangle means the area is unknown, and the place below the line is taken without
    // testing for room.
    EXPECT_EQ(Float::FloatWindowTop(200, 500, 518, QRect()), 518 + gap) << "no area: no limit";

    struct TCase {
        QRect popup;
        int bars;
        QPoint topLeft;
    };
    const QRect main(100, 80, 900, 700); // right 1000, bottom 780
    // The first pop-up fits and stays put. The second would reach 1100, past the right edge at
    // 1000, so it moves to 680, which leaves a margin of 20. With bars of 100 the margin is 50,
    // which gives 650 and 530 in the last row.
    const TCase cases[] = {
        {QRect(200, 100, 300, 200), 0, QPoint(200, 100)},
        {QRect(800, 100, 300, 200), 0, QPoint(1000 - 300 - 20, 100)},
        {QRect(200, 700, 300, 200), 0, QPoint(200, 780 - 200 - 20)},
        {QRect(800, 700, 300, 200), 100, QPoint(1000 - 300 - 50, 780 - 200 - 50)},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Float::KeepInsideMainWindow(c.popup, main, c.bars).topLeft(), c.topLeft) << c.popup.x();
}

// A main window that runs past an edge of the screen: the pop-up stays inside
// the screen's available area, below the hovered line where that fits on the
// screen, else above it.
TEST_P(FloatWindowTest, ThePopUpStaysOnTheScreenWhenTheMainWindowRunsPastAnEdge)
{
    const QRect screen(0, 0, 1280, 800);
    const int gap = Float::FloatLineGap;
    struct TCase {
        const char *edge;
        QRect area;  // the child area of the main window, on the screen
        QRect popup; // where the main window's placement put it
        int lineTop, lineBottom;
        QPoint topLeft;
    };
    // The screen has the last word over the main window's area. In the first row the area goes
    // down to 1200, but below the line the pop-up would pass 800, so it goes above. At the right,
    // 1100 + 300 passes 1280 and x becomes 980; at the left, -450 becomes 0. In the last row 480
    // fits on neither side of the line, so the pop-up starts at 320.
    const TCase cases[] = {
        {"bottom", QRect(100, 300, 900, 900), QRect(200, 0, 300, 200), 700, 718, QPoint(200, 700 - gap - 200)},
        {"right", QRect(900, 100, 900, 600), QRect(1100, 0, 300, 200), 200, 218, QPoint(1280 - 300, 218 + gap)},
        {"left", QRect(-500, 100, 900, 600), QRect(-450, 0, 300, 200), 200, 218, QPoint(0, 218 + gap)},
        {"top", QRect(100, -300, 900, 600), QRect(200, 0, 300, 200), 10, 28, QPoint(200, 28 + gap)},
        {"bottom, no room below or above", QRect(100, 300, 900, 900), QRect(200, 0, 300, 480), 400, 418,
         QPoint(200, 800 - 480)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.edge);
        // The height at which the pop-up comes in is 0 in every row and has no effect: the line
        // decides the top, and the size is kept.
        const QRect placed = Float::PlaceFloatingWindow(c.popup, c.lineTop, c.lineBottom, c.area, screen);
        EXPECT_EQ(placed.topLeft(), c.topLeft);
        EXPECT_EQ(placed.size(), c.popup.size());
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
    }
    // Without a screen even x 5000 is left alone, while the rule of going below the line still
    // applies.
    EXPECT_EQ(Float::PlaceFloatingWindow(QRect(5000, 0, 300, 200), 100, 118, QRect(), QRect()).topLeft(),
              QPoint(5000, 118 + gap))
        << "no screen known: no limit";
}

// A text window hands Ctrl+Enter and its pointer's moves to the pop-ups: the
// text at the caret is asked for with the keyboard's short delay, the text
// under the pointer with the text windows' 2000 ms; nothing there hides the
// pop-ups.
TEST_P(FloatWindowTest, ATextWindowsCtrlEnterAndPointerMovesArmThePopUps)
{
    TMdiChild *child = OpenPassage(John3v16);
    ASSERT_NE(child, nullptr);
    child->Frame()->resize(640, 480);
    TRichBox *box = child->MWPBox;
    ASSERT_NE(box, nullptr);
    // The hooks set below capture these locals by reference, so they must not be called once the
    // test has returned.
    bool lookup = false, wordLookup = false;
    auto &hover = FloatHover::Hooks;
    hover.LookupChecked.Set([&] { return lookup; });
    hover.SetLookupChecked.Set([&](bool on) { lookup = on; });
    hover.WordLookupChecked.Set([&] { return wordLookup; });
    hover.SetWordLookupChecked.Set([&](bool on) { wordLookup = on; });
    // No timer ever counts as running and no tick comes: the test looks only at which timer is
    // asked for and with what delay.
    hover.TimerRunning.Set([](int) { return false; });
    QList<QPair<int, int>> restarts;
    hover.TimerRestart.Set([&](int timer, int ms) { restarts << qMakePair(timer, ms); });
    hover.TimerStop.Set([](int) {});
    // What the Classify hook returns: 2 for a new link now, and 0 later on for nothing under the
    // pointer.
    int answer = 2;
    QList<QObject *> asked;
    hover.Classify.Set([&](QObject *sender, THT &ht, TNoteType noteType, TNotePtr notePtr, int) {
        asked << sender;
        EXPECT_EQ(noteType, VSN);
        EXPECT_EQ(notePtr, child->NotePtr);
        if (answer != 0)
            EXPECT_TRUE(Common::HTPARSE(QStringLiteral("# Joh 3:16"), ht, NTS, 0, John3v16));
        return answer;
    });

    const int verse = child->GetNoteNmbr();
    // Both options are off at this point, so the request has to work without them.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &press);
    ASSERT_EQ(asked, QList<QObject *>{box});
    ASSERT_EQ(restarts.size(), 1);
    EXPECT_EQ(restarts[0], qMakePair(int(FloatHover::ftHover), FloatHover::KeyboardHoverDelay));
    EXPECT_TRUE(FloatHover::State().FloatFromKeyboard);
    EXPECT_EQ(FloatHover::State().FloatControl.data(), box->parent()) << "the window owns the pop-up";
    EXPECT_FALSE(lookup) << "the options are the user's again afterwards";
    EXPECT_EQ(child->GetNoteNmbr(), verse) << "the key went no further";

    asked.clear();
    restarts.clear();
    // A move with no key held arms a hover only when the option is on, unlike Ctrl+Enter above.
    lookup = true;
    const QPoint at(40, 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    ASSERT_TRUE(box->hasMouseTracking()) << "moves without a button reach the window";
    QCoreApplication::sendEvent(box, &move);
    ASSERT_EQ(asked, QList<QObject *>{box});
    ASSERT_EQ(restarts.size(), 1);
    EXPECT_EQ(restarts[0], qMakePair(int(FloatHover::ftHover), FloatHover::TextWindowHoverDelay));

    // Nothing under the pointer: the pop-ups go.
    THT ht;
    ASSERT_TRUE(Common::HTPARSE(QStringLiteral("# Joh 3:16"), ht, NTS, 0, John3v16));
    ht.NotePtr = 0;
    // A guarded pointer, because the next move may delete the pop-up as well as hide it; either
    // result is accepted.
    QPointer<TFloatingWindow> popup = PopUp(child, ht);
    ASSERT_FALSE(popup.isNull());
    ASSERT_TRUE(popup->isVisible());
    answer = 0;
    QCoreApplication::sendEvent(box, &move);
    EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    for (auto *h : std::initializer_list<Services::THookBase *>{&hover.LookupChecked, &hover.SetLookupChecked,
                                                                 &hover.WordLookupChecked, &hover.SetWordLookupChecked,
                                                                 &hover.TimerRunning, &hover.TimerRestart,
                                                                 &hover.TimerStop})
        h->Reset();
    // Resetting the hooks also removes what was in them before this test, so the pop-ups are
    // installed again before TearDown closes what is left.
    Float::InstallFloat();
}

// The second argument names the runs Plain and Mdi, so a failure shows its mode.
INSTANTIATE_TEST_SUITE_P(Modes, FloatWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace FloatWindowTestUnit
