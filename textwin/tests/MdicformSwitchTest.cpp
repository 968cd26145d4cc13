// Switching what a text window shows: the version tabs (which modules become
// tabs, what a change of tab does), the main and alternate versions from the
// submenus, the rotate command over a catalogue holding the compiled King
// James module twice and a small New-Testament-only Bible made by our
// compiler, and the devotional item numbers.
#include "textwin/tests/ToolBarMenuFixture.h"
#include "textwin/tests/KjvNoteSetFixture.h"

#include "compiler/KjvModule.h"
#include "engine/BibleDat.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVrsn.h"
#include "core/KyvTypes.h"
#include "textwin/ui/MdiCTL.h"
#include "engine/DLLSrch.h"
#include "core/Services.h"
#include "testing/TestSupport.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformSwitch.h"
#include "textwin/ui/RichBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTabBar>
#include <QToolButton>

namespace MdicformSwitchTestUnit {

using MdicformToolBar::ToolBarOf;

namespace {

// The number counts verses through the whole Bible starting from 1, the same count the passage
// windows take and return as their note number.
constexpr int MdicformSwitchJohn3v16 = 26137;

// Matthew 1 and Mark 1, twelve verses each, as a non-standard Bible with
// only these two books; compiled once for the suite.
QString &MdicformSwitchNewTestamentFolder()
{
    // Created on the first call and returned by reference, so the suite set-up can assign to it.
    // An empty string means that no module has been compiled.
    static QString folder;
    return folder;
}

// Builds a definition and one source text per book from the King James verses, then hands them to
// the compiler. Returns the folder of the finished module, or an empty string if compiling failed.
QString MdicformSwitchCompileNewTestament()
{
    const QStringList &kjv = KyvTest::KjvVerses();
    // The totals have to agree with the table below: two books of one chapter each, and 2 x 12 =
    // 24 verses. A longer table or more verses per book means changing these figures too.
    QStringList def = {"ModuleTitle \"New Testament test\"", "ModuleShortTitle NTB", "ModuleCode NonStdBible",
                       "LanguageCode English", "NumberOfBooks 2", "NumberOfChapters 2", "NumberOfVerses 24",
                       "DefineContents"};
    // first is the whole-Bible number, counted from 1, of the book's opening verse.
    const struct {
        const char *name, *abbreviation;
        int first;
    } books[] = {{"Matthew", "Mat", 23146}, {"Mark", "Mar", 24217}};
    // Keyed by the book abbreviation, the same one that stands in the book's line of the
    // definition.
    QMap<QString, QString> files;
    for (const auto &book : books) {
        def << QStringLiteral("%1 %2 1 12").arg(QLatin1String(book.name), QLatin1String(book.abbreviation))
            << QStringLiteral("12");
        QStringList lines;
        // The verse list is indexed from 0, hence the - 1: Matthew takes entries 23145 to 23156
        // and Mark 24216 to 24227. The + binds tighter than <<, so reference and text go in as one
        // line.
        for (int v = 0; v < 12; ++v)
            lines << QStringLiteral("1:%1 ").arg(v + 1) + kjv[book.first - 1 + v];
        // join puts line ends only between the lines, so the last line gets its own.
        files[QLatin1String(book.abbreviation)] = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    const QString root = KyvTest::ScratchDir(QStringLiteral("mdicform-switch-nt"));
    const KjvModule::TCompileResult result = KjvModule::CompileSource(
        QStringLiteral("NTB"), def.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), files,
        root + QStringLiteral("/source/"), root + QStringLiteral("/module/"));
    // ADD_FAILURE records the error without leaving the function, which a fatal assertion could
    // not do here because the function returns a value. The empty result then stops the tests in
    // SetUp.
    if (!result.Ok)
        ADD_FAILURE() << result.Error.toStdString() << "\n" << result.ErrorLines.join('\n').toStdString();
    return result.Ok ? result.ModuleFolder : QString();
}

} // namespace

// With two readings a day, day d has items 2d - 1 and 2d. Going to one a day, 7 and 8 both become
// 4; going back, day 4 becomes 2 x 4 - 1 = 7.
TEST(MdicformSwitchDevotional, ItemNumbersConvertBetweenOneAndTwoReadingsADay)
{
    // The call names only the module kind being opened, so the item is taken to be in the
    // numbering of the other kind of devotional.
    const struct {
        int item;
        TModuleCode to;
        int converted;
    } cases[] = {
        {7, mcDailyDevotional, 4},                // the morning of day 4
        {8, mcDailyDevotional, 4},                // the evening of day 4
        {1, mcDailyDevotional, 1},
        {4, mcDailyDevotionalMorningEvening, 7}, // day 4 opens at its morning
        {1, mcDailyDevotionalMorningEvening, 1},
        {5, mcNotes, 5},                          // not a devotional: unchanged
    };
    for (const auto &c : cases)
        EXPECT_EQ(MdicformSwitch::DevotionalItemNumber(c.item, c.to), c.converted) << c.item << " to " << int(c.to);
    // The round trip is exact for a morning item: 7 becomes 4 and then 7 again. An evening item
    // does not survive it, since 8 also becomes 4 and so returns as 7.
    EXPECT_EQ(MdicformSwitch::DevotionalItemNumber(
                  MdicformSwitch::DevotionalItemNumber(7, mcDailyDevotional), mcDailyDevotionalMorningEvening),
              7);
}

// Covers the accelerator mark, leading blanks and an empty caption, which gives an empty name. The
// handlers find the module by this word, so an & left in it would match nothing in the catalogue.
TEST(MdicformSwitchCaptions, TheFirstWordOfASubmenuCaptionNamesTheModule)
{
    EXPECT_EQ(MdicformSwitch::CaptionAbbreviation(QStringLiteral("&KJV - King James Version")), QStringLiteral("KJV"));
    EXPECT_EQ(MdicformSwitch::CaptionAbbreviation(QStringLiteral("  ASV")), QStringLiteral("ASV"));
    EXPECT_EQ(MdicformSwitch::CaptionAbbreviation(QString()), QString());
}

// Puts three modules in the catalogue with known pointers: 0 for KJV, nt for the small Bible and
// asv for the second whole one. The tests compare windows against these pointers, so the order of
// adding matters.
class MdicformSwitchTest : public ToolBarMenuFixture {
protected:
    static void SetUpTestSuite()
    {
        // Compiling is skipped when the folder is already known or there are no verses to compile
        // from. In the second case the folder stays empty, and SetUp asserts on that.
        if (MdicformSwitchNewTestamentFolder().isEmpty() && !KyvTest::KjvVerses().isEmpty())
            MdicformSwitchNewTestamentFolder() = MdicformSwitchCompileNewTestament();
    }

    void SetUp() override
    {
        ToolBarMenuFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before engine and items are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(MdicformSwitchNewTestamentFolder().isEmpty());
        // Catalogue order: KJV 0, the New Testament 1, a second whole Bible 2.
        nt = engine.AddBible(QStringLiteral("NTB"), mcNonStdBible, MdicformSwitchNewTestamentFolder());
        // No folder is given for this one. Its verse count equals that of KJV, which the rotation
        // test relies on.
        asv = engine.AddBible(QStringLiteral("ASV"), mcBible);
        // Rotation passes over modules that are not selected in the catalogue, so all three start
        // out selected.
        for (const char *abbreviation : {"KJV", "NTB", "ASV"})
            Select(QLatin1String(abbreviation), true);
        // FillTabs makes no tabs at all while the Version item is hidden.
        items[MdicformToolBar::PopVrsn]->setVisible(true);
        // The order is deliberately not alphabetical: the tabs are expected as ASV, KJV, NTB, so a
        // plain copy of the submenu order would fail.
        versionItems = {SubItem("ASV"), SubItem("NTB"), SubItem("KJV")};
    }

    TMdiChild *OpenPassage(TNotePtr version = 0)
    {
        // The result can be null, so callers assert on it before use. A window that did open is
        // recorded in made.
        TMdiChild *child = MdiCTL::TB_Text(nullptr, MdicformSwitchJohn3v16, version, {}, {});
        if (child)
            made.append(child);
        return child;
    }

    // Reads the captions from the tab bar itself, left to right, so the comparisons check order as
    // well as content.
    static QStringList Tabs(TMdiChild *child)
    {
        QStringList texts;
        QTabBar *tabs = ToolBarOf(child)->TabControl;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }

    // Starts at -1 because 0 is a real pointer, that of KJV.
    TNotePtr nt = -1, asv = -1;
};

// FillTabs is called directly here, because ShowTabs gives no tabs for an empty list and would
// hide the rule being tested.
TEST_P(MdicformSwitchTest, WithoutATabListEveryVersionOfTheSubmenuIsATab)
{
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    host->WindowTabModules.clear();
    // An item that is in the submenu but not visible must not turn into a tab.
    versionItems.append(SubItem("HID"));
    versionItems.last()->setVisible(false);
    // FillTabs returns the number of tabs it wants, and TabControlDelete takes that number, so the
    // two have to run in this order.
    const int count = MdicformTabs::FillTabs(child);
    MdicformTabs::TabControlDelete(count, ToolBarOf(child)->TabControl);
    EXPECT_EQ(Tabs(child), QStringList({"ASV", "KJV", "NTB"})) << "sorted; hidden items left out";
    EXPECT_EQ(child->TabIndex, 1) << "the window's own version";
    EXPECT_EQ(ToolBarOf(child)->TabControl->currentIndex(), 1);

    // The main window shows no tab row while its list is empty.
    MdicformTabs::ShowTabs(child);
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // when merely a parent is not on screen.
    EXPECT_TRUE(ToolBarOf(child)->TabControlPanel->isHidden());
    EXPECT_TRUE(Tabs(child).isEmpty());
    EXPECT_EQ(child->TabIndex, -1);

    // Without the Version item (a window kind that offers no versions) there are none.
    items[MdicformToolBar::PopVrsn]->setVisible(false);
    EXPECT_EQ(MdicformTabs::FillTabs(child), 0);
}

TEST_P(MdicformSwitchTest, WithATabListOnlyListedVersionsAndTheWindowsOwnAreTabs)
{
    // KJV is not listed, yet gets a tab because the window shows it; ASV is neither listed nor
    // shown and gets none.
    host->WindowTabModules = {QStringLiteral("NTB")};
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    MdicformTabs::ShowTabs(child);
    EXPECT_FALSE(ToolBarOf(child)->TabControlPanel->isHidden());
    EXPECT_EQ(ToolBarOf(child)->TabControlPanel->height(), child->DefaultTabHeight);
    EXPECT_EQ(Tabs(child), QStringList({"KJV", "NTB"}));
    EXPECT_EQ(child->TabIndex, 0);

    // The lower-case entry still matches, and the tab takes its caption from the submenu, not from
    // the list. ASV sorts first, so the window's own tab moves from 0 to 1.
    host->WindowTabModules = {QStringLiteral("asv"), QStringLiteral("NTB")};
    MdicformTabs::ShowTabs(child);
    EXPECT_EQ(Tabs(child), QStringList({"ASV", "KJV", "NTB"})) << "listed in any case";
    EXPECT_EQ(child->TabIndex, 1);

    // Switching the tabs off wins over a list that still has entries.
    host->ShowWindowTabs = false;
    MdicformTabs::ShowTabs(child);
    EXPECT_TRUE(Tabs(child).isEmpty());
    EXPECT_TRUE(ToolBarOf(child)->TabControlPanel->isHidden());
}

TEST_P(MdicformSwitchTest, ATabChangeSwitchesVersionAtTheSameVerseAndRemembersWhereTheWindowStood)
{
    host->WindowTabModules = {QStringLiteral("ASV"), QStringLiteral("KJV"), QStringLiteral("NTB")};
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    MdicformTabs::ShowTabs(child);
    ASSERT_EQ(Tabs(child), QStringList({"ASV", "KJV", "NTB"}));
    QTabBar *tabs = ToolBarOf(child)->TabControl;
    ASSERT_EQ(tabs->currentIndex(), 1);
    // Taken before any change, so that the growth of the history can be measured against it.
    const int history = int(child->State.size());

    // Move into the text, so that the first visible line is not the first.
    child->MWPBox->ScrollBarPositionCommand(3);
    ASSERT_EQ(child->MWPBox->GetFirstVisibleLineNumber(), 3);
    // The tab stores a character position in the text, not a line number, so the expected value is
    // converted the same way.
    const int kjvTop = child->MWPBox->LineNumberToSelStart(child->MWPBox->GetFirstVisibleLineNumber());
    ASSERT_GT(kjvTop, 0);
    const int verse = child->GetNoteNmbr();

    // Setting the index makes the tab bar signal a change, which runs the window's switch just as
    // a click does.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(child->GetVersionId(), asv);
    EXPECT_EQ(child->NotePtr, asv);
    EXPECT_EQ(child->GetNoteNmbr(), verse) << "the same verse in the other version";
    EXPECT_EQ(child->TabIndex, 0);
    EXPECT_EQ(tabs->tabData(1).toInt(), kjvTop) << "the tab left keeps the first visible line";
    EXPECT_GT(int(child->State.size()), history) << "the item shown before is in the history";
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("ASV"))) << child->FormCaption.toStdString();

    tabs->setCurrentIndex(1);
    EXPECT_EQ(child->GetVersionId(), 0);
    EXPECT_EQ(child->GetNoteNmbr(), verse);
    // The lookup goes by module name in any case, and gives -1 for a name that has no tab. The KJV
    // position is still there after returning to its tab.
    EXPECT_EQ(MdicformTabs::StoredTabPosition(child, QStringLiteral("kjv")), kjvTop);
    EXPECT_EQ(MdicformTabs::StoredTabPosition(child, QStringLiteral("XYZ")), -1);
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << "listed versions are not offered for the list again";

    // The history button steps back to the item shown before the last change.
    ToolBarOf(child)->Buttons[0]->click();
    EXPECT_EQ(child->GetVersionId(), asv);
    EXPECT_EQ(child->GetNoteNmbr(), verse);
}

// A search window's tabs: every tab stays a search of the same word with its
// hit number, in the version of the tab; the hit at the caret is the same
// verse on every tab.
TEST_P(MdicformSwitchTest, EveryTabOfASearchWindowStaysTheSearch)
{
    // The search range is shared state; a range left by an earlier search would narrow the hits.
    // It is cleared again at the end for the tests that follow.
    DLLSrch::ClearRange();
    TVerseListArray hits;
    ASSERT_EQ(DLLSrch::SearchWd(VSN, 0, {}, QStringLiteral("begotten"), hits), 0);
    // value gives 0 on an empty list, so a search that found nothing stops here instead of opening
    // an empty window.
    ASSERT_GT(hits.value(0), 2);
    // The hits reach the new window through this shared list, since TB_Srch is not given them. It
    // must therefore be filled before the call.
    KyvTypes::SearchVerseList = hits;
    host->search_text = QStringLiteral("begotten");
    host->WindowTabModules = {QStringLiteral("ASV"), QStringLiteral("KJV")};
    MdiCTL::TB_Srch(nullptr, VSN, 0, {}, false);
    TMdiChild *child = MdiCTL::GetActiveChild();
    ASSERT_NE(child, nullptr);
    made.append(child);
    ASSERT_EQ(child->FormId, ctSCH);
    MdicformTabs::ShowTabs(child);
    ASSERT_EQ(Tabs(child), QStringList({"ASV", "KJV"}));
    QTabBar *tabs = ToolBarOf(child)->TabControl;
    ASSERT_EQ(tabs->currentIndex(), 1);
    const int verse = child->CurrentVerse();
    // The main window's last search text is another by now: the window keeps its own.
    host->search_text = QStringLiteral("grace");

    // The window starts on tab 1, so each step of 0, 1, 0 is a real change; setting the index
    // already current would signal nothing.
    for (const int tab : {0, 1, 0}) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(child->FormId, ctSCH);
        EXPECT_EQ(child->NotePtr, tab == 0 ? asv : 0);
        EXPECT_EQ(child->SearchText, QStringLiteral("begotten"));
        EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("<begotten>"))) << child->FormCaption.toStdString();
        EXPECT_EQ(child->CurrentVerse(), verse);
        // Both versions hold the same text, so the same hit list must be there on either tab.
        EXPECT_EQ(child->VerseList, hits);
    }

    // Enter on a hit opens it in the passage window the user reads in,
    // which keeps its parallel version.
    TMdiChild *passage = OpenPassage();
    ASSERT_NE(passage, nullptr);
    passage->AltVersionID = {asv};
    // The loop ended on the ASV tab. Going back to KJV makes the hit belong to the same main
    // version as the passage window.
    tabs->setCurrentIndex(1);
    ASSERT_EQ(child->NotePtr, 0);
    MdicformCommands::PopMenuContextClick(child, nullptr);
    EXPECT_EQ(passage->FormId, ctVSN);
    EXPECT_EQ(passage->NotePtr, 0);
    EXPECT_EQ(passage->GetNoteNmbr(), verse);
    EXPECT_EQ(passage->AltVersionID, TAltVersion({asv})) << "the passage window stays KJV-ASV";
    DLLSrch::ClearRange();
}

TEST_P(MdicformSwitchTest, AVersionChosenAsMainVersionLeavesTheAlternateVersions)
{
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    // Both versions are listed, so no question about adding one to the tab list comes up during
    // the switches.
    host->WindowTabModules = {QStringLiteral("ASV"), QStringLiteral("KJV")};
    // The window's own alternate-version item for ASV, as its menu holds it now.
    const auto alternate = [child]() -> QAction * {
        // Looked up afresh for each use, because the window may refill its submenu after a change
        // and an item held from before could then stand for something else.
        for (QAction *item : std::as_const(child->var_popMenuAltVrsnList))
            if (item->isVisible() && MdicformSwitch::CaptionAbbreviation(item->text()) == QStringLiteral("ASV"))
                return item;
        return nullptr;
    };
    ASSERT_NE(alternate(), nullptr) << "the alternate-version submenu offers ASV";

    // The alternate-version item adds the version, and takes it away again.
    MdicformSwitch::PopMenuAltVrsnClick(child, alternate());
    EXPECT_EQ(child->AltVersionID, TAltVersion({asv}));
    ASSERT_NE(alternate(), nullptr);
    EXPECT_TRUE(alternate()->isChecked());
    EXPECT_TRUE(alternate()->font().bold()) << "the first alternate version";
    // The main version counts as one, so a single alternate makes two.
    EXPECT_EQ(child->NumberOfVersions(), 2);

    // Choosing it as the main version drops it from the alternates.
    QAction *version = SubItem("ASV");
    MdicformSwitch::PopMenuVrsnClick(child, version);
    EXPECT_EQ(child->GetVersionId(), asv);
    EXPECT_TRUE(child->AltVersionID.isEmpty());
    EXPECT_EQ(child->GetNoteNmbr(), MdicformSwitchJohn3v16);

    // The list is set directly: ASV is now the main version and KJV its alternate. Clicking the
    // ASV item then appends it, which shows that the main version may also be chosen as an
    // alternate.
    child->AltVersionID = {0};
    QAction *asvItem = alternate();
    ASSERT_NE(asvItem, nullptr);
    MdicformSwitch::PopMenuAltVrsnClick(child, asvItem);
    EXPECT_EQ(child->AltVersionID, TAltVersion({0, asv}));
    asvItem = alternate();
    ASSERT_NE(asvItem, nullptr);
    asvItem->setChecked(false); // a checkable item turns over before its handler runs
    MdicformSwitch::PopMenuAltVrsnClick(child, asvItem);
    EXPECT_EQ(child->AltVersionID, TAltVersion({0})) << "the window's list decides";
    // Drops all alternates at once and leaves the main version as it is.
    MdicformSwitch::PopMenuShowPrimaryVersionClick(child);
    EXPECT_TRUE(child->AltVersionID.isEmpty());

    // A name the catalogue does not know changes nothing.
    MdicformSwitch::PopMenuVrsnClick(child, SubItem("XYZ"));
    EXPECT_EQ(child->GetVersionId(), asv);
}

TEST_P(MdicformSwitchTest, AVersionNotInTheTabListIsOfferedForIt)
{
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    host->WindowTabModules = {QStringLiteral("KJV")};
    // The answer has to be queued before the switch, because the question is asked while the click
    // is being handled.
    dialogs->Queue(Platform::dbYes);
    MdicformSwitch::PopMenuVrsnClick(child, SubItem("ASV"));
    // The accepted version goes to the end of the list; the list itself is not sorted, unlike the
    // tabs.
    EXPECT_EQ(host->WindowTabModules, QStringList({"KJV", "ASV"}));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    dialogs->Queue(Platform::dbNo);
    MdicformSwitch::PopMenuVrsnClick(child, SubItem("NTB"));
    EXPECT_EQ(host->WindowTabModules, QStringList({"KJV", "ASV"}));
    EXPECT_EQ(child->GetVersionId(), nt) << "the switch does not wait for the answer";
}

TEST_P(MdicformSwitchTest, RotationSkipsANewTestamentOnlyBible)
{
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    // The differing verse count is what marks the small Bible as unfit for rotation: 24 verses
    // cannot hold verse 26137.
    ASSERT_NE(MdicformSwitch::VersionVerseCount(nt), MdicformSwitch::VersionVerseCount(0));
    EXPECT_EQ(MdicformSwitch::VersionVerseCount(asv), MdicformSwitch::VersionVerseCount(0));
    // RotateUpdate only finds the next selected module, so from 0 it returns the small Bible.
    // Passing over that one is done by the rotate command below, which goes on to ASV.
    EXPECT_EQ(MdicformSwitch::RotateUpdate(VSN, 0, MdicformSwitchJohn3v16), nt) << "the next selected one";

    child->AltVersionID = {asv};
    MdicformSwitch::PopMenuRotateCarouselClick(child);
    EXPECT_EQ(child->GetVersionId(), asv);
    EXPECT_EQ(child->NotePtr, asv);
    EXPECT_TRUE(child->AltVersionID.isEmpty()) << "the new main version left the alternates";
    EXPECT_EQ(child->GetNoteNmbr(), MdicformSwitchJohn3v16);
    MdicformSwitch::PopMenuRotateCarouselClick(child);
    EXPECT_EQ(child->GetVersionId(), 0) << "round to the start";

    // A version not selected in the catalogue is passed over; with none
    // left the window keeps its version.
    Select(QStringLiteral("ASV"), false);
    // From KJV, the small Bible is selected but has the wrong extent, and ASV has the right extent
    // but is not selected, so the command finds no candidate.
    MdicformSwitch::PopMenuRotateCarouselClick(child);
    EXPECT_EQ(child->GetVersionId(), 0);
    Select(QStringLiteral("NTB"), false);
    // With nothing else selected, the search comes round to the module it started from and returns
    // that.
    EXPECT_EQ(MdicformSwitch::RotateUpdate(VSN, 0, MdicformSwitchJohn3v16), 0);
}

TEST_P(MdicformSwitchTest, WithNewWindowsOnAVersionItemOpensAWindowOfItsOwn)
{
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    host->WindowTabModules = {QStringLiteral("ASV"), QStringLiteral("KJV")};
    // Stays set to the end of the test, so the tab change below also runs with it and must ignore
    // it.
    host->NewWindowFlg = true;
    const int windows = MdiCTL::GetChildCount();
    MdicformSwitch::PopMenuVrsnClick(child, SubItem("ASV"));
    ASSERT_EQ(MdiCTL::GetChildCount(), windows + 1);
    // The click handler returns no window; the new one is picked up from the main window's current
    // child.
    auto *opened = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(opened, nullptr);
    made.append(opened);
    EXPECT_NE(opened, child);
    EXPECT_EQ(opened->GetVersionId(), asv);
    EXPECT_EQ(child->GetVersionId(), 0) << "the window itself is unchanged";

    // A tab always switches the window itself.
    MdicformTabs::ShowTabs(child);
    ToolBarOf(child)->TabControl->setCurrentIndex(0);
    EXPECT_EQ(child->GetVersionId(), asv);
    EXPECT_EQ(MdiCTL::GetChildCount(), windows + 1);
}

TEST_P(MdicformSwitchTest, PictureOfAPassageWindowWithToolBarAndTabs)
{
    host->WindowTabModules = {QStringLiteral("ASV"), QStringLiteral("KJV"), QStringLiteral("NTB")};
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    child->Frame()->resize(640, 360);
    MdicformTabs::ShowTabs(child);
    // Lets pending layout and paint events run first; otherwise the geometry read below could be
    // that of before the resize.
    QCoreApplication::processEvents();
    MdicformToolBar::TChildToolBar *bar = ToolBarOf(child);
    // Tool bar on top, the tabs under it, the text under both.
    EXPECT_EQ(bar->geometry().top(), 0);
    // QRect::bottom is the last row inside the rectangle, so the neighbour below starts at bottom
    // + 1 when there is neither gap nor overlap.
    EXPECT_EQ(bar->TabControlPanel->geometry().top(), bar->geometry().bottom() + 1);
    EXPECT_EQ(child->MWPBox->geometry().top(), bar->TabControlPanel->geometry().bottom() + 1);
    EXPECT_EQ(bar->width(), child->width());
    const QImage picture = child->grab().toImage();
    const QString folder = KyvTest::BinaryDir() + QStringLiteral("/textwin/pictures");
    // Saving an image does not create missing folders.
    QDir().mkpath(folder);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/PassageWindowToolBarAndTabs.png")));
    // Something is drawn on the tab row (the tab painter's captions).
    const QRect row = bar->TabControlPanel->geometry();
    QSet<QRgb> colours;
    // Samples one pixel row through the middle of the tabs, at most 120 pixels and never past the
    // picture's edge. More than two colours means more than a plain background with a single line
    // on it.
    for (int x = row.left(); x < row.left() + 120 && x < picture.width(); ++x)
        colours.insert(picture.pixel(x, row.center().y()));
    EXPECT_GT(colours.size(), 2);
}

TEST_P(MdicformSwitchTest, DisplayItemsShowWhenAnyShownVersionHasTheirFeature)
{
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    // The King James text has none of the three; the second catalogue entry
    // claims Strong's numbers (its record in memory only).
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, asv, {}, 0));
    // MdsPtr is shared and points at whichever module was set last, so SetMdsPtr for ASV has to
    // come directly before this.
    DLLVrsn::MdsPtr->Version->SetStrongsNumbersFlg(true);
    const struct {
        TAltVersion alternates;
        bool strongs;
    } cases[] = {{{}, false}, {{asv}, true}, {{nt}, false}};
    // The main version stays KJV throughout, so the alternates alone decide. The last case follows
    // one that showed the item, which proves that it is hidden again as well.
    for (const auto &c : cases) {
        child->AltVersionID = c.alternates;
        MdicformSwitch::SetVersionAttributes(child);
        EXPECT_EQ(items[9]->isVisible(), c.strongs) << c.alternates.size();
        EXPECT_EQ(items[9]->isEnabled(), c.strongs);
        EXPECT_FALSE(items[12]->isVisible()) << "no footnotes";
        EXPECT_FALSE(items[13]->isVisible()) << "no variants";
        // Holds even with the 24-verse Bible as alternate.
        EXPECT_EQ(child->TotalVerses, 31102) << "the main version's extent";
    }
}

TEST_P(MdicformSwitchTest, ScreenReaderLeavingTheTabsOpensTheNextTab)
{
    host->WindowTabModules = {QStringLiteral("ASV"), QStringLiteral("KJV")};
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    MdicformTabs::ShowTabs(child);
    ASSERT_EQ(Tabs(child), QStringList({"ASV", "KJV"}));
    MdicformTabs::TabControlExit(child);
    EXPECT_EQ(child->GetVersionId(), 0) << "only in screen-reader mode";

    Services::Shell.ScreenReaderMode.Set([] { return true; });
    // The window's KJV tab is the last (after ASV): the first comes next.
    MdicformTabs::TabControlExit(child);
    // From index 1 of two tabs the next one wraps round to 0; the exit after that goes from 0 to
    // 1, back to KJV.
    EXPECT_EQ(ToolBarOf(child)->TabControl->currentIndex(), 0);
    EXPECT_EQ(child->GetVersionId(), asv);
    MdicformTabs::TabControlExit(child);
    EXPECT_EQ(child->GetVersionId(), 0);
}

TEST_P(MdicformSwitchTest, TheRealMenusVersionEntriesSwitchAndRotate)
{
    // The menu the window builds for itself, not the test's stand-in items.
    for (Services::THookBase *hook :
         std::initializer_list<Services::THookBase *>{&MdicformToolBar::ToolBarHooks.PopMenuItem,
                                                      &MdicformToolBar::ToolBarHooks.PopMenuVrsnList})
        hook->Reset();
    host->WindowTabModules = {QStringLiteral("ASV"), QStringLiteral("KJV")};
    TMdiChild *child = OpenPassage();
    ASSERT_NE(child, nullptr);
    QAction *entry = nullptr;
    for (QAction *item : child->var_popMenuVrsnList)
        if (item->isEnabled() && MdicformSwitch::CaptionAbbreviation(item->text()) == QStringLiteral("ASV"))
            entry = item;
    ASSERT_NE(entry, nullptr) << "the version submenu offers the second whole Bible";
    // Goes through the action's own connection instead of calling the handler, so the wiring of
    // the menu is tested too.
    entry->trigger();
    EXPECT_EQ(child->GetVersionId(), asv);
    EXPECT_EQ(child->GetNoteNmbr(), MdicformSwitchJohn3v16);
    EXPECT_EQ(Tabs(child), QStringList({"ASV", "KJV"}));
    EXPECT_EQ(child->TabIndex, 0);

    // value gives null when the menu has no such entry, which the assertion turns into a clear
    // failure.
    QAction *rotate = child->var_popMenu.value(21);
    ASSERT_NE(rotate, nullptr);
    rotate->trigger();
    EXPECT_EQ(child->GetVersionId(), 0) << "past the New Testament, round to the King James text";
}

// A TEST_P suite does not run until it is instantiated. The single value false runs each test
// once, with Plain as the last part of its name.
INSTANTIATE_TEST_SUITE_P(Frame, MdicformSwitchTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("Plain"); });

// Devotionals: one reading a day against a morning and an evening reading.
class MdicformDevotionalTest : public KjvNoteSetFixture {
protected:
    void TearDown() override
    {
        // The base goes first, so its own cleaning up still runs with the query hooks as the test
        // left them.
        KjvNoteSetFixture::TearDown();
        Common::ResetModuleQueryHooks();
    }

    // Makes a note set with one item and selects it in the catalogue. Only that item has text, so
    // a wrongly converted number would find nothing to show.
    TNotePtr Devotional(const QString &abbreviation, TModuleCode code, int item, const QString &text)
    {
        const TNotePtr set = CreateSet(abbreviation, code);
        Write(TPC, set, item, {text});
        // FindModule makes the module the current catalogue entry, and SetModuleSelected acts on
        // that entry. The selection is needed because the tabs offer selected devotionals.
        BibleFil::BibleCtl->FindModule(abbreviation);
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
        return set;
    }

    static bool Shows(const TMdiChild *child, const QString &text)
    {
        // Looks for the text anywhere within a paragraph, so added headings or markup around it do
        // not matter.
        for (const QString &paragraph : child->MwpCntrl.MemoLines)
            if (paragraph.contains(text))
                return true;
        return false;
    }
};

TEST_P(MdicformDevotionalTest, ATabChangeBetweenDevotionalsConvertsTheItem)
{
    const TNotePtr twice = Devotional(QStringLiteral("DME"), mcDailyDevotionalMorningEvening, 7, "Morning of day four.");
    const TNotePtr once = Devotional(QStringLiteral("DDY"), mcDailyDevotional, 4, "The reading of day four.");
    MdicformTabs::UseMainWindowTabList();
    // Neither devotional is listed, so the two tabs expected below cannot come from this list.
    host->WindowTabModules = {QStringLiteral("KJV")};
    TMdiChild *child = MdiCTL::TB_Note(nullptr, QString(), TPC, twice, 7, QString(), false);
    ASSERT_NE(child, nullptr);
    made.append(child);
    EXPECT_EQ(child->DevotionalModuleCode, mcDailyDevotionalMorningEvening);
    MdicformTabs::ShowTabs(child);
    QTabBar *tabs = ToolBarOf(child)->TabControl;
    ASSERT_EQ(tabs->count(), 2) << "every selected devotional, listed or not";
    EXPECT_EQ(tabs->tabText(child->TabIndex), QStringLiteral("DME"));

    // The tab is found by its caption, so the test does not depend on the order of the two.
    tabs->setCurrentIndex(tabs->tabText(0) == QStringLiteral("DDY") ? 0 : 1);
    EXPECT_EQ(child->NotePtr, once);
    EXPECT_EQ(child->GetNoteNmbr(), 4);
    EXPECT_EQ(child->DevotionalModuleCode, mcDailyDevotional);
    EXPECT_TRUE(Shows(child, QStringLiteral("The reading of day four.")));

    tabs->setCurrentIndex(tabs->tabText(0) == QStringLiteral("DME") ? 0 : 1);
    EXPECT_EQ(child->NotePtr, twice);
    // Item 7 became day 4 on the first change, and 2 x 4 - 1 = 7 brings back the morning reading.
    EXPECT_EQ(child->GetNoteNmbr(), 7);
    EXPECT_TRUE(Shows(child, QStringLiteral("Morning of day four.")));
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << "devotionals are not offered for the tab list with a question";
}

INSTANTIATE_TEST_SUITE_P(Frame, MdicformDevotionalTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("Plain"); });

} // namespace MdicformSwitchTestUnit
