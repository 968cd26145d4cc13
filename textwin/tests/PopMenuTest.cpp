// The pop-up menu of a text window: its items and their captions and
// shortcuts from the message file, the items each role shows, the features
// of the window's versions, which versions go together, the submenus with
// their digit shortcuts, and the report of items without a command.
#include "textwin/tests/KjvWindowFixture.h"
#include "textwin/tests/MdiTestHost.h"

#include "compiler/KjvModule.h"
#include "core/Msgs.h"
#include "core/VirtualKeys.h"
#include "core/WinSysLog.h"
#include "engine/CommonModuleQueries.h"
#include "engine/tests/EngineWorld.h"
#include "testing/TestSupport.h"
#include "textwin/Audio.h"
#include "textwin/tests/TestPictures.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/poprtnsMenus.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QDir>
#include <QPainter>
#include <QMenu>

namespace PopMenuTestUnit {

using namespace PopIndex;

namespace {

// A catalogue entry of the test's own; its pointer within its note type.
TNotePtr PopMenuTestAdd(const QString &abbr, TModuleCode code, TCodePage codePage = CDPG_English,
                        bool rightToLeft = false, bool selected = true)
{
    // The setters take no module name, so they work on the entry that AddModuleWithModuleCode has
    // just made current. The pointer has to be read before EndAccess gives up that entry.
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(abbr, code);
    catalogue.SetModuleCode(code);
    catalogue.SetModuleCodePage(codePage);
    catalogue.SetModuleReverseText(rightToLeft);
    catalogue.SetModuleSelected(selected);
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModuleTitle(abbr + QStringLiteral(" Title"));
    const TNotePtr notePtr = catalogue.GetModuleNotePtr();
    catalogue.EndAccess();
    return notePtr;
}

// Only visible items count, because the submenus keep their surplus entries hidden for reuse
// instead of deleting them; the size of the list itself says nothing about what the user sees.
QStringList PopMenuTestCaptions(const QList<QAction *> &items)
{
    QStringList captions;
    for (QAction *item : items)
        if (item->isVisible())
            captions.append(item->text());
    return captions;
}

// The window tab list of the program without a main window, emptied after use.
struct TPopMenuTestTabs {
    // The whole program-wide list is replaced, and the destructor empties it rather than putting
    // back what was there. Keep the object alive for as long as the menus under test are filled.
    explicit TPopMenuTestTabs(const QStringList &tabs) { Common::WindowTabModules() = tabs; }
    ~TPopMenuTestTabs() { Common::WindowTabModules().clear(); }
};

} // namespace

// Windows over a catalogue of the test's own, without module files but a
// picture module's one picture.
class PopMenuTest : public MdiFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the catalogue on a scratch folder. Windows can be
        // made only after this, since their modules are looked up in that catalogue.
        MdiFixture::SetUp();
        world.Open(KyvTest::ScratchDir(QStringLiteral("popmenu")));
        // The list of reported items outlives a single test. An item reported earlier would not be
        // reported again, so the list is emptied both before and after each test.
        MdicformPopup::ForgetReportedMissingHandlers();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the windows' fixture goes down while the catalogue is still open,
        // and the catalogue closes after it.
        MdiFixture::TearDown();
        world.Close();
        MdicformPopup::ForgetReportedMissingHandlers();
    }

    // The menu set-up hides the menu's first separator each time it runs: a
    // separator the test showed tells whether it has run since.
    static void MarkMenu(TMdiChild *child)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_NE(child->N1, nullptr);
        child->N1->setVisible(true);
    }
    // A window without the separator answers false, the same as a menu that has not been set up
    // since MarkMenu.
    static bool MenuSetUp(TMdiChild *child) { return child->N1 && !child->N1->isVisible(); }

    // A picture window over picture 1 of a picture module of the catalogue.
    TMdiChild *MakePicture()
    {
        // The module and its picture file must exist before the window is made, because Make
        // already shows picture 1. The caption check proves that it was found; being an EXPECT, it
        // still lets the window be returned.
        const TNotePtr pictures = PopMenuTestAdd(QStringLiteral("PICA"), mcImages);
        TestPictures::WriteModulePicture(pictures, 1, TestPictures::Picture(120, 90));
        TMdiChild *picture = Make(ctIMG, 1, IMG, pictures);
        EXPECT_EQ(picture->FormCaption, QStringLiteral("1 (PICA)")) << "the picture is shown";
        return picture;
    }

    TEngineWorld world;
};

// Every TEST_P of this class runs twice, once with the parameter false (Plain) and once with true
// (Mdi), so a check must hold in both window modes.
INSTANTIATE_TEST_SUITE_P(Modes, PopMenuTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Mdi" : "Plain"; });

TEST(PopMenuLines, AMessageLineGivesTheCaptionAndAPlainKeyAfterTheMark)
{
    // The mark is exactly a blank, an equals sign and an ampersand. "Copy =&C" splits into "Copy"
    // and the key C, and a small p gives the same key as a capital one. "Next =&" has the mark but
    // no key, so its shortcut becomes empty, while "A=&B" lacks the blank and stays whole as a
    // caption.
    struct Case {
        const char *line;
        const char *caption;
        QKeySequence shortcut;
    } cases[] = {
        {"Copy =&C", "Copy", QKeySequence(Qt::Key_C)},
        {"&Copy to Clipboard", "&Copy to Clipboard", QKeySequence()},
        {"Print =&p", "Print", QKeySequence(Qt::Key_P)},
        {"Next =&", "Next", QKeySequence()},
        {"A=&B", "A=&B", QKeySequence()},
        {"", "", QKeySequence()},
    };
    // Each item starts with F5 as its shortcut. That tells the two empty-looking outcomes apart: a
    // mark with nothing after it clears F5, and a line without the mark leaves F5 in place.
    for (const Case &c : cases) {
        QAction item(QStringLiteral("old"));
        item.setShortcut(QKeySequence(Qt::Key_F5));
        MdicformPopup::PopMenuSetShortCut(&item, QString::fromUtf8(c.line));
        EXPECT_EQ(item.text(), QString::fromUtf8(c.caption)) << c.line;
        if (QString::fromUtf8(c.line).contains(QStringLiteral(" =&")))
            EXPECT_EQ(item.shortcut(), c.shortcut) << c.line;
        else
            EXPECT_EQ(item.shortcut(), QKeySequence(Qt::Key_F5)) << "a line without the mark keeps the key: " << c.line;
    }
}

// Ties the message file to the PopIndex numbering: item n takes its caption from line n + 2. A new
// menu item therefore needs a new line at the same place in the file, or the captions after it
// shift and the counts here fail.
TEST(PopMenuLines, TheShippedEnglishFileFillsEveryItemAndHintWithNoLineLeftOver)
{
    auto dialogs = std::make_unique<Platform::TScopedScriptedDialogs>();
    Msgs::InitializationMsgs();
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false), Msgs::lmLoaded);
    QStringList lines;
    Msgs::GetMessageList(Msgs::PopMenuForChildWindow, lines);
    // An unused first line, the lexicon caption, then one line per item.
    EXPECT_EQ(lines.size(), 2 + PopMenuCount) << lines.join(QLatin1Char('|')).toStdString();
    // Spot checks of the offset. Index 1 is the lexicon caption, and items are read at 2 plus
    // their index, so a line inserted or dropped ahead of an item shows up here even if the total
    // still fits.
    EXPECT_EQ(lines.value(1), QStringLiteral("Select Note"));
    EXPECT_EQ(lines.value(2 + PopMenuNext), QStringLiteral("&Next"));
    EXPECT_EQ(lines.value(2 + PopMenuLibrary), QStringLiteral("Library"));
    QStringList hints;
    Msgs::GetMessageList(Msgs::HintWindowToolBar, hints);
    EXPECT_EQ(hints.size(), 21);
    QStringList images;
    Msgs::GetMessageList(Msgs::PopMenuImages, images);
    EXPECT_EQ(images.size(), PopImgCount);
    Msgs::EndMessages();
}

// Holds the links between an item's index, its action, its object name and its named field. Code
// elsewhere in these tests reaches items by index, so an action put at the wrong place would make
// the other checks look at the wrong item.
TEST_P(PopMenuTest, TheFixedShortcutsWinOverTheMessageFileAndEveryItemHasItsPlace)
{
    TMdiChild *child = Make(ctVSN, 1, VSN, PopMenuTestAdd(QStringLiteral("KJV"), mcBible));
    ASSERT_EQ(child->var_popMenu.size(), PopMenuCount);
    const QList<QPair<int, QKeySequence>> fixed{
        {PopMenuNext, QKeySequence(Qt::CTRL | Qt::Key_Right)},
        {PopMenuPrevious, QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {PopMenuPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {PopMenuHelp, QKeySequence(Qt::Key_F1)},
        {PopMenuMaximizeRestore, QKeySequence(Qt::CTRL | Qt::Key_R)},
        {PopMenuNextBook, QKeySequence(Qt::ALT | Qt::Key_PageDown)},
        {PopMenuNextChapter, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {PopMenuPreviousBook, QKeySequence(Qt::ALT | Qt::Key_PageUp)},
        {PopMenuPreviousChapter, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
    };
    // These keys come from the program and not from a caption line, so a translated message file
    // cannot move them. Paste and maximize/restore keep their keys although no role shows those
    // items.
    for (const auto &[index, key] : fixed)
        EXPECT_EQ(child->var_popMenu[index]->shortcut(), key) << MdicformPopup::PopMenuItemName(index).toStdString();
    // The name found through the index must be the name the action carries, since a missing
    // command is reported by that name. The help context is the same passage topic for all items.
    for (int index = 0; index < PopMenuCount; ++index) {
        EXPECT_EQ(child->var_popMenu[index]->objectName(), MdicformPopup::PopMenuItemName(index));
        EXPECT_EQ(child->var_popMenu[index]->property("HelpContext").toInt(), int(Msgs::HelpChildPassage));
    }
    // The named field and the array entry must be the same action, not two alike; otherwise a
    // change made through one would not reach the menu item behind the other.
    EXPECT_EQ(child->PopMenuSyncScroll, child->var_popMenu[PopMenuSyncScroll]);
    EXPECT_EQ(child->PopMenuParagraphMode, child->var_popMenu[PopMenuParagraphMode]);
    EXPECT_EQ(child->var_popImgMenu.size(), PopImgCount);
}

// Each role shows the items of its column; the items that also depend on the
// catalogue, the features or the lists are checked by the tests below.
TEST_P(PopMenuTest, EachRoleShowsTheItemsOfItsColumn)
{
    TMdiChild *child = Make(ctVSN, 1, VSN, PopMenuTestAdd(QStringLiteral("KJV"), mcBible));
    // PopView alters these items further after the role table has been read, for instance hiding
    // them when no fitting module exists. Comparing them with the table alone would fail in a
    // catalogue that holds a single Bible.
    const QSet<int> decidedElsewhere{PopMenuNote,     PopMenuXrefs,     PopMenuThemes,   PopMenuVrsn,
                                     PopMenuStrongs,  PopMenuFootnotes, PopMenuVariants, PopMenuAltVrsn,
                                     PopMenuCopyRTF,  PopMenuCopyAppendRTF, PopMenuWindowList};
    // The one window is taken through every role in turn, so each PopView call must also undo what
    // the role before it had shown or hidden.
    for (int role = 0; role < TControlMessageCount; ++role) {
        poprtns::PopView(child, TControlMessage(role));
        EXPECT_EQ(child->MsgNo, TControlMessage(role));
        for (int item = 0; item < PopMenuCount; ++item) {
            if (decidedElsewhere.contains(item))
                continue;
            // PopViewShown answers from the table alone, while PopView applies that answer to the
            // actions. Comparing the two catches an item that some later step of PopView changes
            // without being listed above.
            EXPECT_EQ(child->var_popMenu[item]->isVisible(), poprtns::PopViewShown(item, TControlMessage(role)))
                << "role " << role << " item " << MdicformPopup::PopMenuItemName(item).toStdString();
            // Visible and enabled go together: an item that is hidden must also be disabled, and a
            // shown one must be usable.
            EXPECT_EQ(child->var_popMenu[item]->isEnabled(), child->var_popMenu[item]->isVisible());
        }
    }
    // Rows of the table as the menus show them.
    EXPECT_TRUE(poprtns::PopViewShown(PopMenuPronounceWord, cmLexiconMenu));
    for (int item : {int(PopMenuNextBook), int(PopMenuNextChapter), int(PopMenuPreviousBook),
                     int(PopMenuPreviousChapter)}) {
        EXPECT_FALSE(poprtns::PopViewShown(item, cmLexiconMenu));
        EXPECT_TRUE(poprtns::PopViewShown(item, cmPassageMenu));
    }
    EXPECT_TRUE(poprtns::PopViewShown(PopMenuParagraphMode, cmPassageMenu));
    EXPECT_TRUE(poprtns::PopViewShown(PopMenuLibrary, cmTopicsMenu));
    EXPECT_FALSE(poprtns::PopViewShown(PopMenuLibrary, cmNotesMenu));
    // Three items that no role shows through the table. They still occupy their index, so they
    // cannot simply be dropped from the numbering.
    for (int role = 0; role < TControlMessageCount; ++role)
        for (int item : {int(PopMenuPaste), int(PopMenuWordWrap), int(PopMenuMaximizeRestore)})
            EXPECT_FALSE(poprtns::PopViewShown(item, TControlMessage(role)));
}

TEST(PopMenuVersions, VersionClassesDecideWhichVersionsGoTogether)
{
    // A plain TEST has no fixture behind it, so the catalogue is opened here and closed by hand on
    // the last line.
    TEngineWorld world;
    world.Open(KyvTest::ScratchDir(QStringLiteral("popmenu-classes")));
    const TNotePtr kjv = PopMenuTestAdd(QStringLiteral("KJV"), mcBible);
    const TNotePtr web = PopMenuTestAdd(QStringLiteral("WEB"), mcBible);
    const TNotePtr apo = PopMenuTestAdd(QStringLiteral("APO"), mcApocrypha);
    const TNotePtr apo2 = PopMenuTestAdd(QStringLiteral("APO2"), mcApocrypha);
    const TNotePtr kor = PopMenuTestAdd(QStringLiteral("KOR"), mcKoran);
    const TNotePtr kor2 = PopMenuTestAdd(QStringLiteral("KOR2"), mcKoran);
    const TNotePtr odd = PopMenuTestAdd(QStringLiteral("ODD"), mcNonStdBible);
    const TNotePtr odd2 = PopMenuTestAdd(QStringLiteral("ODD2"), mcNonStdBible);
    const TNotePtr arb = PopMenuTestAdd(QStringLiteral("ARB"), mcBible, CDPG_Arabic, true);
    const TNotePtr arb2 = PopMenuTestAdd(QStringLiteral("ARB2"), mcBible, CDPG_Arabic, true);
    const TNotePtr heb = PopMenuTestAdd(QStringLiteral("HEBR"), mcBible, CDPG_Hebrew, true);
    const TNotePtr grk = PopMenuTestAdd(QStringLiteral("GRKB"), mcBible, CDPG_Greek);
    const TNotePtr chn = PopMenuTestAdd(QStringLiteral("CHN"), mcBible, CDPG_Chinese);
    const TNotePtr off = PopMenuTestAdd(QStringLiteral("OFF"), mcBible, CDPG_English, false, false);

    // The pairs are chosen so that each refusal has one cause: the same version twice, the pointer
    // -1, an entry not selected, or two classes that do not mix. Language alone is no obstacle, as
    // Arabic with English and Hebrew with Greek show.
    struct Case {
        TNotePtr a, b;
        bool together;
        const char *why;
    } cases[] = {
        {kjv, web, true, "two English Bibles"},
        {kjv, kjv, false, "a version with itself"},
        {kjv, -1, false, "no version"},
        {kjv, off, false, "a version not selected"},
        {apo, apo2, true, "Apocrypha with Apocrypha"},
        {apo, kjv, false, "Apocrypha with an English Bible"},
        {kor, kor2, true, "Koran with Koran"},
        {kor, apo, false, "Koran with Apocrypha"},
        {odd, odd2, false, "non-standard with non-standard"},
        {odd, kjv, false, "non-standard with an English Bible"},
        {arb, kjv, true, "Arabic with English"},
        {heb, grk, true, "Hebrew with Greek"},
        {chn, kjv, true, "Chinese counts as English"},
    };
    // The answer must not depend on the order of the two versions, so PopCheckVersion is asked
    // both ways. PopVrsnCheck has to agree with it for the order as listed.
    for (const Case &c : cases) {
        EXPECT_EQ(poprtns::PopCheckVersion(c.a, c.b), c.together) << c.why;
        EXPECT_EQ(poprtns::PopCheckVersion(c.b, c.a), c.together) << c.why << " (turned round)";
        EXPECT_EQ(poprtns::PopVrsnCheck(c.a, c.b), c.together) << c.why;
    }
    // The class numbers index the compatibility table checked below. Greek falls in class 0 with
    // English, whereas Arabic and Hebrew have classes of their own, 1 and 5, that still belong to
    // the general group.
    EXPECT_EQ(poprtns::PopVrsnType(kjv), 0);
    EXPECT_EQ(poprtns::PopVrsnType(odd), 9);
    EXPECT_EQ(poprtns::PopVrsnType(apo), 8);
    EXPECT_EQ(poprtns::PopVrsnType(kor), 12);
    EXPECT_EQ(poprtns::PopVrsnType(grk), 0);
    EXPECT_EQ(poprtns::PopVrsnType(arb), 1);
    EXPECT_EQ(poprtns::PopVrsnType(heb), 5);
    // A pointer without an entry falls back to class 0, the class of an ordinary Bible, so the
    // class alone does not prove that a version exists.
    EXPECT_EQ(poprtns::PopVrsnType(999), 0) << "a version the catalogue lacks";

    // Alternates also read in the same direction.
    EXPECT_TRUE(poprtns::PopAltVrsnCheck(arb, arb2));
    // The King James and Arabic pair passed the version check above but fails here, because one
    // reads left to right and the other right to left. The same holds for Hebrew with Greek.
    EXPECT_FALSE(poprtns::PopAltVrsnCheck(kjv, arb));
    EXPECT_FALSE(poprtns::PopAltVrsnCheck(heb, grk));
    EXPECT_TRUE(poprtns::PopAltVrsnCheck(kjv, web));

    // The whole table: the general classes together, 8 and 12 alone, 9 never.
    for (int a = 0; a < poprtns::VersionClassCount; ++a)
        for (int b = 0; b < poprtns::VersionClassCount; ++b) {
            // Classes 1 and 5 are both general, so they go together. Class 8 with 8 passes only
            // through the second rule, 8 with 12 through neither, and 9 is in no rule, so even 9
            // with 9 is refused.
            const bool general = (a <= 7 || a == 10 || a == 11) && (b <= 7 || b == 10 || b == 11);
            const bool own = a == b && (a == 8 || a == 12);
            EXPECT_EQ(poprtns::PopVrsnClassesCompatible(a, b), general || own) << a << " " << b;
        }
    world.Close();
}

// A submenu entry is traced back to its module by its text alone, so the abbreviation must come
// out whole wherever a hot-key mark has been put in, even inside it as in "W&EB".
TEST(PopMenuVersions, ACaptionNamesItsModuleByItsFirstWordWithOrWithoutHotKeyMarks)
{
    TEngineWorld world;
    world.Open(KyvTest::ScratchDir(QStringLiteral("popmenu-names")));
    Platform::TScopedScriptedDialogs dialogs;
    const TNotePtr kjv = PopMenuTestAdd(QStringLiteral("KJV"), mcBible);
    const TNotePtr web = PopMenuTestAdd(QStringLiteral("WEB"), mcBible);
    EXPECT_EQ(poprtns::PopNoteName(QStringLiteral("KJV - King James")), QStringLiteral("KJV"));
    EXPECT_EQ(poprtns::PopNoteName(QStringLiteral("&WEB - World English")), QStringLiteral("WEB"));
    EXPECT_EQ(poprtns::PopNotePtr(QStringLiteral("W&EB - World English")), web);
    EXPECT_EQ(poprtns::PopNotePtr(QStringLiteral("KJV")), kjv);
    // The list of shown boxes is checked while still empty, so the single box counted below can
    // only come from the unknown name.
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    // An unknown abbreviation gives -1 and one message that quotes both the whole caption and the
    // word taken from it, here "NONE - Nothing" and "NONE".
    EXPECT_EQ(poprtns::PopNotePtr(QStringLiteral("NONE - Nothing")), -1);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().first().Text.contains(
        QStringLiteral("Poprtns:PopNoteName - Module Abbreviation Invalid: <NONE - Nothing> <NONE>")));
    world.Close();
}

// Twelve Bibles V00 to V11 are all window tabs and V03 is the window's own, so eleven entries
// remain. The Apocrypha and the version not selected are there only to be left out.
TEST_P(PopMenuTest, TheVersionSubmenuNeverListsTheWindowsOwnVersionAndOnlyTenTabsGetDigits)
{
    QStringList tabs;
    TNotePtr own = -1;
    for (int n = 0; n < 12; ++n) {
        // Two digits with a leading zero, so that the abbreviations sort in the order in which
        // they are added.
        const QString abbr = QStringLiteral("V%1").arg(n, 2, 10, QLatin1Char('0'));
        const TNotePtr p = PopMenuTestAdd(abbr, mcBible);
        if (n == 3)
            own = p;
        tabs.append(abbr);
    }
    PopMenuTestAdd(QStringLiteral("XAPO"), mcApocrypha);
    PopMenuTestAdd(QStringLiteral("XOFF"), mcBible, CDPG_English, false, false);
    const TPopMenuTestTabs tabList(tabs);
    TMdiChild *child = Make(ctVSN, 1, VSN, own);
    child->SetVersionId(own);
    poprtns::PopView(child, cmPassageMenu);

    const QStringList versions = PopMenuTestCaptions(child->var_popMenuVrsnList);
    EXPECT_EQ(versions.size(), 11) << versions.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(versions.contains(QStringLiteral("V03 - V03 Title"))) << "the window's own version";
    EXPECT_FALSE(versions.contains(QStringLiteral("XAPO - XAPO Title"))) << "an Apocrypha version";
    EXPECT_FALSE(versions.contains(QStringLiteral("XOFF - XOFF Title"))) << "a version not selected";
    // Digits go to the listed entries in order, not to the tab positions. With V03 left out, V04
    // stands at index 3 and V10 at index 9, so V10 gets Shift+9 although it is the eleventh tab,
    // and V11 is left without a key.
    EXPECT_EQ(child->var_popMenuVrsnList[0]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_0));
    EXPECT_EQ(child->var_popMenuVrsnList[9]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_9));
    EXPECT_TRUE(child->var_popMenuVrsnList[10]->shortcut().isEmpty()) << "the eleventh tab module";
    EXPECT_EQ(child->var_popMenuVrsnList[0]->data().toInt(), 0);
    // The caption at index 3 leads to V04, which was added right after the window's own V03;
    // pointers within a note type run on in the order of adding.
    EXPECT_EQ(poprtns::PopNotePtr(child->var_popMenuVrsnList[3]->text()), own + 1);
    EXPECT_TRUE(child->var_popMenu[PopMenuVrsn]->isVisible());

    // The alternate versions: Alt digits, the window's alternates checked.
    child->AltVersionID = {own + 1};
    poprtns::PopView(child, cmPassageMenu);
    ASSERT_GE(child->var_popMenuAltVrsnList.size(), 2);
    EXPECT_EQ(child->var_popMenuAltVrsnList[0]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_0));
    // PopLookup gives the position in the submenu of the module asked for. It is checked for a
    // negative answer first, because the next line uses it as an index.
    const int alt = poprtns::PopLookup(own + 1, child->var_popMenuAltVrsnList);
    ASSERT_GE(alt, 0);
    EXPECT_TRUE(child->var_popMenuAltVrsnList[alt]->isChecked());
    // With several modules the answer is not the first match: own + 1 stands at alt and own + 2
    // right after it, and the result is alt + 1. An empty list of modules gives -1.
    EXPECT_EQ(poprtns::PopLookups({own + 1, own + 2}, child->var_popMenuAltVrsnList), alt + 1);
    EXPECT_EQ(poprtns::PopLookups({}, child->var_popMenuAltVrsnList), -1);

    // A second fill reuses the entries, and fewer versions leave the rest
    // hidden and disabled, so a lookup stops at the filled ones.
    const QAction *first = child->var_popMenuVrsnList[0];
    // The local list and the program's list are separate copies, so clearing this one changes
    // nothing in the menu; the line after it is what takes the digits away.
    tabs.clear();
    Common::WindowTabModules().clear();
    // FindModule makes V11 the current entry, which SetModuleSelected then changes; EndAccess ends
    // the work on it before PopView goes through the catalogue again.
    BibleFil::BibleCtl->FindModule(QStringLiteral("V11"));
    BibleFil::BibleCtl->SetModuleSelected(false);
    BibleFil::BibleCtl->EndAccess();
    poprtns::PopView(child, cmPassageMenu);
    EXPECT_EQ(child->var_popMenuVrsnList[0], first);
    // Twelve versions less the window's own and V11 leave ten. The list still holds its eleventh
    // action from the first fill, which is why the check at index 10 below looks for a disabled
    // entry and not a missing one.
    EXPECT_EQ(PopMenuTestCaptions(child->var_popMenuVrsnList).size(), 10);
    EXPECT_TRUE(child->var_popMenuVrsnList[0]->shortcut().isEmpty()) << "no tab modules now";
    EXPECT_FALSE(child->var_popMenuVrsnList[10]->isEnabled());
}

// History is kept oldest first and listed newest first. Each menu entry therefore carries its
// index in the history, since its place in the menu differs from it.
TEST_P(PopMenuTest, TheHistorySubmenuListsTheNewestEntryFirstWithCtrlShiftDigits)
{
    TMdiChild *child = Make(ctNTS, 1, NTS, PopMenuTestAdd(QStringLiteral("NOTE1"), mcNotes));
    // Making the window may already have recorded a state; clearing it makes the indexes below
    // start at 0.
    child->State.clear();
    for (int n = 0; n < 12; ++n) {
        TState state;
        state.TopicCaption = n == 5 ? QString() : QStringLiteral("Entry %1").arg(n);
        child->State.append(state);
    }
    ASSERT_TRUE(poprtns::PopLoadWindowList(child, child->var_PopMenuWindowList, {}));
    const QStringList captions = PopMenuTestCaptions(child->var_PopMenuWindowList);
    ASSERT_EQ(captions.size(), 11) << "the entry without a caption is left out";
    EXPECT_EQ(captions.first(), QStringLiteral("Entry 11"));
    EXPECT_EQ(captions.last(), QStringLiteral("Entry 0"));
    // The entry at the top holds 11, the index of the last state appended. An entry left out for
    // its empty caption makes a gap in these numbers, so they must not be worked out from the menu
    // position.
    EXPECT_EQ(child->var_PopMenuWindowList[0]->data().toInt(), 11) << "the history index";
    EXPECT_EQ(child->var_PopMenuWindowList[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0));
    EXPECT_TRUE(child->var_PopMenuWindowList[10]->shortcut().isEmpty());
    child->State.clear();
    // With no history the fill reports false, which tells the caller that there is nothing to
    // list.
    EXPECT_FALSE(poprtns::PopLoadWindowList(child, child->var_PopMenuWindowList, {}));
}

// Of four note sets two are listed: the one whose abbreviation begins with an ampersand is a
// control entry, and NOTEC is not selected.
TEST_P(PopMenuTest, TheNoteSetSubmenuSkipsControlEntriesAndMarksTheDefaultWithCtrlDigits)
{
    const TNotePtr first = PopMenuTestAdd(QStringLiteral("NOTEA"), mcNotes);
    PopMenuTestAdd(QStringLiteral("&CTRL"), mcNotes);
    const TNotePtr third = PopMenuTestAdd(QStringLiteral("NOTEB"), mcNotes);
    PopMenuTestAdd(QStringLiteral("NOTEC"), mcNotes, CDPG_English, false, false);
    BibleFil::BibleCtl->SetModuleDefault(NTS, third);
    const TPopMenuTestTabs tabList({QStringLiteral("NOTEB")});
    // Entry 0 stands for a window with no item open. In that case the check mark goes to the
    // default set NOTEB, not to NOTEA, the set the window was made with.
    TMdiChild *child = Make(ctNTS, 0, NTS, first);
    ASSERT_TRUE(poprtns::PopLoadNotes(child, NTS, 0, child->var_popMenuNoteList, {}));
    EXPECT_EQ(PopMenuTestCaptions(child->var_popMenuNoteList),
              (QStringList{QStringLiteral("NOTEA - NOTEA Title"), QStringLiteral("NOTEB - NOTEB Title")}));
    QAction *b = child->var_popMenuNoteList[1];
    // The digit follows the tab list and not the place in the submenu: NOTEB is second here but
    // gets Ctrl+0 as the only tab, and NOTEA, which is no tab, gets none.
    EXPECT_EQ(b->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0)) << "the first tab module";
    EXPECT_TRUE(child->var_popMenuNoteList[0]->shortcut().isEmpty());
    EXPECT_TRUE(b->isChecked()) << "the default module with no item";
    // Besides the check mark the entry is the submenu's default action, which Qt draws with
    // emphasis.
    EXPECT_EQ(child->var_popMenu[PopMenuNote]->menu()->defaultAction(), b);
    b->trigger();
    EXPECT_EQ(child->NotePtr, third) << "the entry switches the window to the set it names";
}

// Items shown without a command are named once in the log and never in a
// box; the program's own menus have none.
TEST_P(PopMenuTest, NoVisibleItemLacksACommandAndAMissingOneIsLoggedOnce)
{
    const QString logFolder = KyvTest::ScratchDir(QStringLiteral("popmenu-log"));
    WinSys::SetStartupLogPath(logFolder);
    const TNotePtr kjv = PopMenuTestAdd(QStringLiteral("KJV"), mcBible);
    const TNotePtr notes = PopMenuTestAdd(QStringLiteral("NOTEA"), mcNotes);
    const TNotePtr topics = PopMenuTestAdd(QStringLiteral("TOPA"), mcTopics);
    const TNotePtr greek = PopMenuTestAdd(QStringLiteral("GRKA"), mcGreek);
    // One window of each kind, because each role shows other items and a missing command is
    // noticed only on an item that is visible.
    QList<TMdiChild *> windows{Make(ctVSN, 1, VSN, kjv),     Make(ctXRF, 1, VSN, kjv),
                               Make(ctSCH, 1, VSN, kjv),     Make(ctNTS, 1, NTS, notes),
                               Make(ctNTS, 1, TPC, topics),  Make(ctNTS, 1, GRK, greek),
                               MakePicture()};
    // The query decides whether the items kept for power users are shown. The windows were made
    // before it was replaced, so each menu is set up again below to bring those items under the
    // check.
    MdicformPopup::Queries.PowerUser.Set([] { return true; });
    for (TMdiChild *child : windows) {
        MdicformPopup::PopMenuSetup(child);
        EXPECT_TRUE(MdicformPopup::MissingHandlers(child).isEmpty())
            << child->FormId << ": " << MdicformPopup::MissingHandlers(child).join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(MdicformPopup::ReportedMissingHandlers().isEmpty());

    // An item that lost its command: one log line however often the menu is
    // set up; a developer also sees it once in a message.
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    // The marker is program-wide, so its value is kept above and put back at the end; it is turned
    // off here to see the log line without a box.
    KyvTypes::DeveloperMarkerFlg = false;
    TMdiChild *child = windows.first();
    // Setting an invalid QVariant removes a dynamic property in Qt, so the item is left visible
    // but without its command.
    child->var_popMenu[PopMenuBookMark]->setProperty("kyvPopCommand", QVariant());
    for (int n = 0; n < 3; ++n)
        MdicformPopup::PopMenuSetup(child);
    EXPECT_EQ(MdicformPopup::ReportedMissingHandlers(), QStringList{QStringLiteral("PopMenuBookMark")});
    const QByteArray log = KyvTest::ReadAll(WinSys::GetStartupLogPath());
    EXPECT_EQ(log.count("Missing OnClick Handler for PopMenuBookMark"), 1) << log.toStdString();
    // (The catalogue's versions have no files: opening one for its features
    // is reported by the engine.)
    auto missingBoxes = [this] {
        // Only boxes that begin with this text are counted, so that the engine's own messages do
        // not disturb the result.
        QStringList texts;
        for (const auto &shown : dialogs->Shown())
            if (shown.Text.startsWith(QLatin1String("Missing OnClick")))
                texts.append(shown.Text);
        return texts;
    };
    EXPECT_TRUE(missingBoxes().isEmpty()) << "no message box for an ordinary user";

    KyvTypes::DeveloperMarkerFlg = true;
    // A second item is needed: PopMenuBookMark has already been reported and would stay silent,
    // developer or not.
    child->var_popMenu[PopMenuHelp]->setProperty("kyvPopCommand", QVariant());
    for (int n = 0; n < 3; ++n)
        MdicformPopup::PopMenuSetup(child);
    KyvTypes::DeveloperMarkerFlg = developer;
    WinSys::SetStartupLogPath(QString());
    EXPECT_EQ(missingBoxes(), QStringList{QStringLiteral("Missing OnClick Handler for PopMenuHelp")});
}

TEST_P(PopMenuTest, UserNoteIsHiddenInTheWindowOfTheSetNamedNotes)
{
    // The set is recognized by its name "Notes", and not by being first: NOTEA is added ahead of
    // it. A window of another set keeps the item, and its UserNotePtr leads to "Notes".
    const TNotePtr other = PopMenuTestAdd(QStringLiteral("NOTEA"), mcNotes);
    const TNotePtr notes = PopMenuTestAdd(QStringLiteral("Notes"), mcNotes);
    TMdiChild *own = Make(ctNTS, 1, NTS, notes);
    EXPECT_FALSE(own->var_popMenu[PopMenuUser]->isVisible());
    EXPECT_FALSE(own->var_popMenu[PopMenuUser]->isEnabled());
    TMdiChild *elsewhere = Make(ctNTS, 1, NTS, other);
    EXPECT_TRUE(elsewhere->var_popMenu[PopMenuUser]->isVisible());
    EXPECT_EQ(elsewhere->UserNotePtr, notes);
}

TEST_P(PopMenuTest, PronounceWordOnlyForEntriesThatHaveASpokenWord)
{
    // An audio Bible in the catalogue with a table of spoken Greek words.
    PopMenuTestAdd(QStringLiteral("AudioAv"), mcAudioBible);
    // The lexicon counts as enabled once both are there, the audio Bible entry and a filled word
    // table. This is shared state, which ResetState clears again below.
    Audio::State().GreekWordTable = {Audio::TWaveRec{1, 0}, Audio::TWaveRec{5, 3}};
    ASSERT_TRUE(Audio::IsAudioLexiconEnabled());
    const TNotePtr greek = PopMenuTestAdd(QStringLiteral("GRKA"), mcGreek);
    const TNotePtr hebrew = PopMenuTestAdd(QStringLiteral("HEBA"), mcHebrew);
    struct {
        TNoteType type;
        TNotePtr notePtr;
        int entry;
        bool shown;
    } const cases[] = {
        {GRK, greek, 1, true},    {GRK, greek, 5624, true}, {GRK, greek, 5625, false},
        {HEB, hebrew, 8674, true}, {HEB, hebrew, 8675, false}, {GRK, greek, 0, false},
    };
    // The cases sit on the edges of the ranges: 5624 is the last Greek number with the item and
    // 8674 the last Hebrew one, the next number up is refused in each, and 0 means no entry.
    for (const auto &c : cases) {
        TMdiChild *child = Make(ctNTS, c.entry, c.type, c.notePtr);
        // The number is set directly and the menu then set up again, so the result rests on the
        // number alone, even for one just past the range.
        child->SetNoteNmbr(c.entry);
        MdicformPopup::PopMenuSetup(child);
        EXPECT_EQ(child->var_popMenu[PopMenuPronounceWord]->isVisible(), c.shown) << c.type << " " << c.entry;
        // In these lexicon windows the first separator stays visible after the set-up, whether or
        // not the word can be spoken. MarkMenu and MenuSetUp would therefore tell nothing about
        // them.
        EXPECT_TRUE(child->N1->isVisible());
    }
    Audio::ResetState();
    // Entry 1 had the item while the audio state was filled, so its absence now comes from the
    // lexicon alone.
    TMdiChild *silent = Make(ctNTS, 1, GRK, greek);
    EXPECT_FALSE(silent->var_popMenu[PopMenuPronounceWord]->isVisible()) << "no audio lexicon";
}

TEST_P(PopMenuTest, ShiftF10AndTheMenuKeyOpenTheMenuAtThePointer)
{
    TMdiChild *child = Make(ctVSN, 1, VSN, PopMenuTestAdd(QStringLiteral("KJV"), mcBible));
    // F10 is written as VK_F1 + 9, as the function keys are numbered in a row. It opens the menu
    // with Shift and nothing else held, while the menu key opens it with or without Ctrl and Alt.
    struct {
        int key;
        TShiftState shift;
        bool opens;
    } const cases[] = {
        {VirtualKeys::VK_F1 + 9, TShiftState{ssShift}, true},
        {VirtualKeys::VK_F1 + 9, TShiftState{ssShift, ssCtrl}, false},
        {VirtualKeys::VK_F1 + 9, TShiftState{}, false},
        {VirtualKeys::VK_APPS, TShiftState{}, true},
        {VirtualKeys::VK_APPS, TShiftState{ssCtrl, ssAlt}, true},
        {VirtualKeys::VK_F1, TShiftState{ssShift}, false},
    };
    for (const auto &c : cases) {
        // PopShiftF10 takes the key by reference and sets it to 0 once it has used it, so that no
        // later handler acts on it. A copy keeps the table intact, and a key that is not used must
        // come back unchanged.
        int key = c.key;
        MarkMenu(child);
        EXPECT_EQ(poprtns::PopShiftF10(child->Popup, key, c.shift), c.opens) << c.key;
        EXPECT_EQ(key, c.opens ? 0 : c.key);
        EXPECT_EQ(child->Popup->isVisible(), c.opens) << c.key;
        EXPECT_EQ(MenuSetUp(child), c.opens) << c.key << ": the menu is set up each time it opens";
        // The menu is closed before the next case; left open, it would make a key that opens
        // nothing look as if it had.
        child->Popup->hide();
    }

    // A right click on the text box and Shift+F10 pressed there open it too.
    MarkMenu(child);
    // The event needs the position twice, within the text box and on the screen. sendEvent
    // delivers it at once, so the menu can be checked on the very next line.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), child->MWPBox->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(child->MWPBox, &click);
    EXPECT_TRUE(child->Popup->isVisible());
    EXPECT_TRUE(MenuSetUp(child));
    child->Popup->hide();
    MarkMenu(child);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QCoreApplication::sendEvent(child->MWPBox, &press);
    EXPECT_TRUE(child->Popup->isVisible());
    EXPECT_TRUE(MenuSetUp(child));
    child->Popup->hide();
}

// Refresh does not touch every window blindly: a window is set up again only if its own module can
// still be found in its submenu. A picture window has no such list to satisfy and is rebuilt both
// times.
TEST_P(PopMenuTest, RefreshRebuildsTheMenusWhoseListsStillHoldTheirModules)
{
    const TNotePtr kjv = PopMenuTestAdd(QStringLiteral("KJV"), mcBible);
    PopMenuTestAdd(QStringLiteral("WEB"), mcBible);
    const TNotePtr notes = PopMenuTestAdd(QStringLiteral("NOTEA"), mcNotes);
    TMdiChild *passage = Make(ctVSN, 1, VSN, kjv);
    passage->SetVersionId(kjv);
    TMdiChild *note = Make(ctNTS, 1, NTS, notes);
    TMdiChild *picture = MakePicture();
    // This fills the version lists after the version was set, so that the refresh finds them
    // current. It must come before MarkMenu, because any set-up hides the separator the mark
    // relies on.
    MdicformPopup::PopMenuSetup(passage);
    for (TMdiChild *child : {passage, note, picture})
        MarkMenu(child);
    poprtns::PopMenuRefresh();
    EXPECT_TRUE(MenuSetUp(passage));
    EXPECT_TRUE(MenuSetUp(note));
    EXPECT_TRUE(MenuSetUp(picture));

    // A note-set window whose module left its list waits.
    for (TMdiChild *child : {passage, note, picture})
        MarkMenu(child);
    // Disabling the entries stands in for a module that has left the list, since a lookup stops at
    // the filled, enabled ones. The window's set is then not found, and its menu keeps the state
    // it had.
    for (QAction *item : note->var_popMenuNoteList)
        item->setEnabled(false);
    poprtns::PopMenuRefresh();
    EXPECT_FALSE(MenuSetUp(note));
    EXPECT_TRUE(MenuSetUp(picture));
}

// ---------------------------------------------------------------- compiled modules

namespace {

// The King James source with its footnote and variant flags set, Genesis
// alone compiled; once for the suite.
QString &PopMenuFeatureModule()
{
    // Empty until a compile has succeeded, which makes it both the result and the sign that there
    // is one. It lives for the whole run, so the Plain and Mdi tests share one module.
    static QString folder;
    return folder;
}

} // namespace

class PopMenuKjvTest : public KjvWindowFixture {
protected:
    static void SetUpTestSuite()
    {
        if (!PopMenuFeatureModule().isEmpty())
            return;
        QString error;
        const QString kjv = KjvModule::SourceFolder(&error);
        // Without the source text nothing is compiled and no failure is recorded here; the folder
        // simply stays empty, and the test that needs it checks for that.
        if (kjv.isEmpty())
            return;
        const QString root = KyvTest::ScratchDir(QStringLiteral("popmenu_features"));
        // The compiler gets its files as a map from name to text. Books.Inp lists the books to
        // read, here one path under the same source folder that is passed to CompileSource, so
        // only Genesis goes into the module.
        QMap<QString, QString> books;
        books.insert(QStringLiteral("Ge"), QString::fromUtf8(KyvTest::ReadAll(kjv + QStringLiteral("Ge"))));
        books.insert(QStringLiteral("Books.Inp"), root + QStringLiteral("/source/Ge\n"));
        books.insert(QStringLiteral("Copyrite.Dat"), QStringLiteral("Test text\n"));
        // The flags are added at the end of the definition as read, leaving the source on disk
        // untouched. They are what makes the module offer footnotes and variants, which the plain
        // King James text does not.
        const QString def = QString::fromUtf8(KyvTest::ReadAll(kjv + QStringLiteral("KJV.Def"))) +
                            QStringLiteral("FootnotesFlag\r\nAlternateFlag\r\n");
        const KjvModule::TCompileResult result = KjvModule::CompileSource(
            QStringLiteral("KJV"), def, books, root + QStringLiteral("/source/"), root + QStringLiteral("/module/"));
        if (result.Ok)
            PopMenuFeatureModule() = result.ModuleFolder;
        else
            ADD_FAILURE() << result.Error.toStdString() << "\n" << result.ErrorLines.join("\n").toStdString();
    }

    void SetUp() override
    {
        KjvWindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // check the lines below would work on a catalogue that may not have been opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        MdicformPopup::ForgetReportedMissingHandlers();
        // The user has chosen the King James version (versions not chosen
        // are offered nowhere).
        BibleFil::BibleCtl->FindModuleType(VSN, 0);
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
    }

    TMdiChild *Open(TNotePtr version, const TAltVersion &alternates = {})
    {
        // TB_Text may give no window; the null is passed on, and the tests assert on it. Only a
        // real window joins the fixture's list of windows made.
        TMdiChild *child = MdiCTL::TB_Text(nullptr, 26137, version, alternates, {});
        if (child)
            made.append(child);
        return child;
    }

    // A catalogue entry over the King James files with its own traits.
    TNotePtr AddVersion(const QString &abbr, TModuleCode code, TCodePage codePage = CDPG_English,
                        bool rightToLeft = false)
    {
        // The entry is found again by its pointer before its traits are set, as the setters work
        // on the current entry. All this must be done before a window opens on the version, since
        // its menu is built from these traits.
        const TNotePtr notePtr = engine.AddBible(abbr, code);
        BibleFil::BibleCtl->FindModuleType(VSN, notePtr);
        BibleFil::BibleCtl->SetModuleCodePage(codePage);
        BibleFil::BibleCtl->SetModuleReverseText(rightToLeft);
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    static bool Shown(TMdiChild *child, int item) { return child->var_popMenu[item]->isVisible(); }
};

INSTANTIATE_TEST_SUITE_P(Modes, PopMenuKjvTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Mdi" : "Plain"; });

TEST_P(PopMenuKjvTest, TheVersionsFeaturesDecideTheOptionItemsEvenInThePassageRole)
{
    ASSERT_FALSE(PopMenuFeatureModule().isEmpty());
    // Version 0 is the King James text that SetUp has selected. It serves as the plain case: each
    // option item is absent here, so a later appearance can be put down to the one thing changed.
    TMdiChild *plain = Open(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->MsgNo, cmPassageMenu);
    EXPECT_FALSE(Shown(plain, PopMenuFootnotes)) << "the King James text has no footnotes";
    EXPECT_FALSE(Shown(plain, PopMenuVariants));
    EXPECT_FALSE(Shown(plain, PopMenuStrongs));
    EXPECT_FALSE(Shown(plain, PopMenuThemes)) << "no themes module";

    // The same kind of Bible, but read from the module folder compiled above, so the difference in
    // the menu comes from the two flags alone.
    const TNotePtr noted = engine.AddBible(QStringLiteral("KJVF"), mcBible, PopMenuFeatureModule());
    BibleFil::BibleCtl->FindModuleType(VSN, noted);
    BibleFil::BibleCtl->SetModuleSelected(true);
    BibleFil::BibleCtl->EndAccess();
    TMdiChild *withNotes = Open(noted);
    ASSERT_NE(withNotes, nullptr);
    EXPECT_TRUE(Shown(withNotes, PopMenuFootnotes));
    EXPECT_TRUE(Shown(withNotes, PopMenuVariants));
    EXPECT_FALSE(Shown(withNotes, PopMenuStrongs));
    // Having the feature only shows the item; the check mark follows the window's options. With
    // footnotes alone switched on, the variants item stays visible but unchecked.
    withNotes->Options = {dbFootNotes};
    MdicformPopup::PopMenuSetup(withNotes);
    EXPECT_TRUE(withNotes->var_popMenu[PopMenuFootnotes]->isChecked());
    EXPECT_FALSE(withNotes->var_popMenu[PopMenuVariants]->isChecked());

    // An alternate version brings its features along.
    plain->AltVersionID = {noted};
    // Assigning AltVersionID changes no menu by itself; the set-up has to run before the items
    // follow the new alternate.
    MdicformPopup::PopMenuSetup(plain);
    EXPECT_TRUE(Shown(plain, PopMenuFootnotes));
    // The item is required only when the power user query answers true; for an ordinary user
    // either state is accepted.
    EXPECT_TRUE(Shown(plain, PopMenuShowPrimaryVersion) || !MdicformPopup::Queries.PowerUser());

    // A themes module shows Themes.
    BibleFil::BibleCtl->AddModuleWithModuleCode(QStringLiteral("THEMES"), mcThemes);
    BibleFil::BibleCtl->SetModuleCode(mcThemes);
    BibleFil::BibleCtl->SetModuleDBCode(dbBinary);
    BibleFil::BibleCtl->EndAccess();
    MdicformPopup::PopMenuSetup(plain);
    EXPECT_TRUE(Shown(plain, PopMenuThemes));
}

TEST_P(PopMenuKjvTest, ANonStandardBibleHidesTheItemsOfStandardVerses)
{
    const TNotePtr odd = AddVersion(QStringLiteral("ODD"), mcNonStdBible);
    TMdiChild *child = Open(odd);
    ASSERT_NE(child, nullptr);
    // These items work on standard verses or on other versions, neither of which suits a
    // non-standard Bible. Moving on and paragraph mode do not depend on that and remain, as
    // checked below.
    for (int item : {int(PopMenuVerseList), int(PopMenuNote), int(PopMenuXrefs), int(PopMenuVrsn),
                     int(PopMenuAltVrsn), int(PopMenuRotateCarousel)})
        EXPECT_FALSE(Shown(child, item)) << MdicformPopup::PopMenuItemName(item).toStdString();
    EXPECT_TRUE(Shown(child, PopMenuNext));
    EXPECT_TRUE(Shown(child, PopMenuParagraphMode));

    // A second standard Bible has to be in the catalogue before the window opens. Otherwise the
    // version submenus would be empty, as the window's own version and ODD are both left out, and
    // their items would be hidden.
    AddVersion(QStringLiteral("KJV2"), mcBible);
    TMdiChild *standard = Open(0);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(Shown(standard, PopMenuVerseList));
    EXPECT_TRUE(Shown(standard, PopMenuVrsn)) << "another English Bible to switch to";
    EXPECT_TRUE(Shown(standard, PopMenuAltVrsn));
    EXPECT_EQ(PopMenuTestCaptions(standard->var_popMenuVrsnList), QStringList{QStringLiteral("KJV2 - KJV2 Version")})
        << "neither the window's own version nor the non-standard one";
}

TEST_P(PopMenuKjvTest, RightToLeftTextAndArabicAlternatesHideTheCopyItems)
{
    // The plain window is checked first, so that the items are known to be shown before the Arabic
    // alternate takes them away.
    TMdiChild *english = Open(0);
    ASSERT_NE(english, nullptr);
    for (int item : {int(PopMenuCopy), int(PopMenuCopyAppend)})
        EXPECT_TRUE(Shown(english, item)) << MdicformPopup::PopMenuItemName(item).toStdString();

    const TNotePtr arabic = AddVersion(QStringLiteral("ARB"), mcBible, CDPG_Arabic, true);
    // The text of this window still reads left to right; the alternate alone is enough to hide the
    // copy items.
    english->AltVersionID = {arabic};
    MdicformPopup::PopMenuSetup(english);
    EXPECT_FALSE(Shown(english, PopMenuCopy)) << "an Arabic alternate";
    EXPECT_FALSE(Shown(english, PopMenuCopyAppend));

    // Now the right-to-left version is the window's main one, and copying the whole window and
    // copying with formatting are hidden as well.
    TMdiChild *reversed = Open(arabic);
    ASSERT_NE(reversed, nullptr);
    for (int item : {int(PopMenuCopyWindow), int(PopMenuCopyAppend), int(PopMenuCopyAppendRTF)})
        EXPECT_FALSE(Shown(reversed, item)) << MdicformPopup::PopMenuItemName(item).toStdString();
}

// The menu as it opens over a passage window, saved as a picture under the
// build tree for the eye: captions from the message file, the shortcuts,
// the version submenus and the separators where the items show.
TEST_P(PopMenuKjvTest, APassageWindowWithItsOpenMenuAsAPicture)
{
    AddVersion(QStringLiteral("KJV2"), mcBible);
    MdicformPopup::Queries.PowerUser.Set([] { return true; });
    // The messages are loaded before the window opens, because its items take their captions from
    // them as the window is made.
    Msgs::InitializationMsgs();
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false),
              Msgs::lmLoaded);
    TMdiChild *child = Open(0);
    ASSERT_NE(child, nullptr);
    child->Frame()->resize(640, 560);
    child->Frame()->show();
    // Lets Qt carry out the showing and the layout, so that the positions and the picture taken
    // below match the final size.
    QCoreApplication::processEvents();
    EXPECT_EQ(child->var_popMenu[PopMenuNext]->text(), QStringLiteral("&Next"));
    EXPECT_EQ(child->var_popMenu[PopMenuVrsn]->text(), QStringLiteral("&Version"));

    const QPoint at = child->mapToGlobal(QPoint(120, 40));
    child->Popup->popup(at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(child->Popup->isVisible());
    QStringList shown;
    // The action list also holds the hidden items and the separators, which have to be passed over
    // to get what the user sees.
    for (QAction *item : child->Popup->actions())
        if (item->isVisible() && !item->isSeparator())
            shown.append(item->text());
    EXPECT_TRUE(shown.contains(QStringLiteral("Next Chapter")));
    EXPECT_TRUE(shown.contains(QStringLiteral("&Version")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Pronounce Word")));

    const QPixmap window = child->grab();
    const QPixmap menu = child->Popup->grab();
    // The picture must hold the window and the menu placed at 120, 40. With a window 600 wide and
    // a menu 300 wide the width stays 600, but a menu 700 high needs a height of at least 740.
    QPixmap picture(qMax(window.width(), 120 + menu.width()), qMax(window.height(), 40 + menu.height()));
    // A new pixmap starts with undefined contents, so the area that neither the window nor the
    // menu covers has to be filled.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window);
    // The same offset at which the menu was opened over the window, so the picture shows it where
    // it stood on the screen.
    painter.drawPixmap(120, 40, menu);
    // The painter is ended before the pixmap is saved, so that no drawing is still under way on
    // it.
    painter.end();
    const QString dir = KyvTest::BinaryDir() + QStringLiteral("/textwin/pictures");
    // Saving does not create folders, so the path is made first; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/PassageWindowMenu.png");
    ASSERT_TRUE(picture.save(file));
    std::cout << "picture: " << file.toStdString() << std::endl;
    child->Popup->hide();
    Msgs::EndMessages();
}

} // namespace PopMenuTestUnit
