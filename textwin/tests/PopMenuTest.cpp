// The pop-up menu of a text window: its items and their captions and
// shortcuts from the message file, the items each role shows, the features
// of the window's versions, which versions go together, the submenus with
// their digit shortcuts, and the report of items without a command.
#include "textwin/tests/MdiTestHost.h"

#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "engine/CommonModuleQueries.h"
#include "engine/tests/EngineWorld.h"
#include "testing/TestSupport.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/poprtnsMenus.h"

#include <QAction>
#include <QMenu>

namespace PopMenuTestUnit {

using namespace MdiChildHooks;
using namespace PopIndex;

namespace {

// A catalogue entry of the test's own; its pointer within its note type.
TNotePtr PopMenuTestAdd(const QString &abbr, TModuleCode code, TCodePage codePage = CDPG_English,
                        bool rightToLeft = false, bool selected = true)
{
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
    explicit TPopMenuTestTabs(const QStringList &tabs) { Common::ModuleQueryHooks().WindowTabModules() = tabs; }
    ~TPopMenuTestTabs() { Common::ModuleQueryHooks().WindowTabModules().clear(); }
};

} // namespace

// Windows over a catalogue of the test's own; the loaders of the kinds are
// stood in, so a window is made without module files.
class PopMenuTest : public MdiFixture {
protected:
    void SetUp() override
    {
        MdiFixture::SetUp();
        world.Open(KyvTest::ScratchDir(QStringLiteral("popmenu")));
        Pane.SrchXref_FormInit.Set([](TMdiChild *) { return true; });
        Pane.SrchXref_FormSyncToVerseNo.Set([](TMdiChild *, int) {});
        Pane.VerseIndexToVerseNo.Set([](TMdiChild *, int) { return 1; });
        Display.DispNote_FormInit.Set([](TMdiChild *, bool) {});
        Display.DispImg_FormInit.Set([](TMdiChild *) { return QStringLiteral("Picture"); });
        MdicformPopup::ForgetReportedMissingHandlers();
    }
    void TearDown() override
    {
        MdiFixture::TearDown();
        world.Close();
        MdicformPopup::ForgetReportedMissingHandlers();
    }

    TEngineWorld world;
};

INSTANTIATE_TEST_SUITE_P(Modes, PopMenuTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Mdi" : "Plain"; });

TEST(PopMenuLines, AMessageLineGivesTheCaptionAndAPlainKeyAfterTheMark)
{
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

TEST(PopMenuLines, TheShippedEnglishFileFillsEveryItemAndHintWithNoLineLeftOver)
{
    auto dialogs = std::make_unique<Platform::TScopedScriptedDialogs>();
    Msgs::InitializationMsgs();
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false), Msgs::lmLoaded);
    QStringList lines;
    Msgs::GetMessageList(Msgs::PopMenuForChildWindow, lines);
    // An unused first line, the lexicon caption, then one line per item.
    EXPECT_EQ(lines.size(), 2 + PopMenuCount) << lines.join(QLatin1Char('|')).toStdString();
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
    for (const auto &[index, key] : fixed)
        EXPECT_EQ(child->var_popMenu[index]->shortcut(), key) << MdicformPopup::PopMenuItemName(index).toStdString();
    for (int index = 0; index < PopMenuCount; ++index) {
        EXPECT_EQ(child->var_popMenu[index]->objectName(), MdicformPopup::PopMenuItemName(index));
        EXPECT_EQ(child->var_popMenu[index]->property("HelpContext").toInt(), int(Msgs::HelpChildPassage));
    }
    EXPECT_EQ(child->PopMenuSyncScroll, child->var_popMenu[PopMenuSyncScroll]);
    EXPECT_EQ(child->PopMenuParagraphMode, child->var_popMenu[PopMenuParagraphMode]);
    EXPECT_EQ(child->var_popImgMenu.size(), PopImgCount);
}

// Each role shows the items of its column; the items that also depend on the
// catalogue, the features or the lists are checked by the tests below.
TEST_P(PopMenuTest, EachRoleShowsTheItemsOfItsColumn)
{
    TMdiChild *child = Make(ctVSN, 1, VSN, PopMenuTestAdd(QStringLiteral("KJV"), mcBible));
    const QSet<int> decidedElsewhere{PopMenuNote,     PopMenuXrefs,     PopMenuThemes,   PopMenuVrsn,
                                     PopMenuStrongs,  PopMenuFootnotes, PopMenuVariants, PopMenuAltVrsn,
                                     PopMenuCopyRTF,  PopMenuCopyAppendRTF, PopMenuWindowList};
    for (int role = 0; role < TControlMessageCount; ++role) {
        poprtns::PopView(child, TControlMessage(role));
        EXPECT_EQ(child->MsgNo, TControlMessage(role));
        for (int item = 0; item < PopMenuCount; ++item) {
            if (decidedElsewhere.contains(item))
                continue;
            EXPECT_EQ(child->var_popMenu[item]->isVisible(), poprtns::PopViewShown(item, TControlMessage(role)))
                << "role " << role << " item " << MdicformPopup::PopMenuItemName(item).toStdString();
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
    for (int role = 0; role < TControlMessageCount; ++role)
        for (int item : {int(PopMenuPaste), int(PopMenuWordWrap), int(PopMenuMaximizeRestore)})
            EXPECT_FALSE(poprtns::PopViewShown(item, TControlMessage(role)));
}

TEST(PopMenuVersions, VersionClassesDecideWhichVersionsGoTogether)
{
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
    for (const Case &c : cases) {
        EXPECT_EQ(poprtns::PopCheckVersion(c.a, c.b), c.together) << c.why;
        EXPECT_EQ(poprtns::PopCheckVersion(c.b, c.a), c.together) << c.why << " (turned round)";
        EXPECT_EQ(poprtns::PopVrsnCheck(c.a, c.b), c.together) << c.why;
    }
    EXPECT_EQ(poprtns::PopVrsnType(kjv), 0);
    EXPECT_EQ(poprtns::PopVrsnType(odd), 9);
    EXPECT_EQ(poprtns::PopVrsnType(apo), 8);
    EXPECT_EQ(poprtns::PopVrsnType(kor), 12);
    EXPECT_EQ(poprtns::PopVrsnType(grk), 0);
    EXPECT_EQ(poprtns::PopVrsnType(arb), 1);
    EXPECT_EQ(poprtns::PopVrsnType(heb), 5);
    EXPECT_EQ(poprtns::PopVrsnType(999), 0) << "a version the catalogue lacks";

    // Alternates also read in the same direction.
    EXPECT_TRUE(poprtns::PopAltVrsnCheck(arb, arb2));
    EXPECT_FALSE(poprtns::PopAltVrsnCheck(kjv, arb));
    EXPECT_FALSE(poprtns::PopAltVrsnCheck(heb, grk));
    EXPECT_TRUE(poprtns::PopAltVrsnCheck(kjv, web));

    // The whole table: the general classes together, 8 and 12 alone, 9 never.
    for (int a = 0; a < poprtns::VersionClassCount; ++a)
        for (int b = 0; b < poprtns::VersionClassCount; ++b) {
            const bool general = (a <= 7 || a == 10 || a == 11) && (b <= 7 || b == 10 || b == 11);
            const bool own = a == b && (a == 8 || a == 12);
            EXPECT_EQ(poprtns::PopVrsnClassesCompatible(a, b), general || own) << a << " " << b;
        }
    world.Close();
}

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
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_EQ(poprtns::PopNotePtr(QStringLiteral("NONE - Nothing")), -1);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().first().Text.contains(
        QStringLiteral("Poprtns:PopNoteName - Module Abbreviation Invalid: <NONE - Nothing> <NONE>")));
    world.Close();
}

TEST_P(PopMenuTest, TheVersionSubmenuNeverListsTheWindowsOwnVersionAndOnlyTenTabsGetDigits)
{
    QStringList tabs;
    TNotePtr own = -1;
    for (int n = 0; n < 12; ++n) {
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
    EXPECT_EQ(child->var_popMenuVrsnList[0]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_0));
    EXPECT_EQ(child->var_popMenuVrsnList[9]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_9));
    EXPECT_TRUE(child->var_popMenuVrsnList[10]->shortcut().isEmpty()) << "the eleventh tab module";
    EXPECT_EQ(child->var_popMenuVrsnList[0]->data().toInt(), 0);
    EXPECT_EQ(poprtns::PopNotePtr(child->var_popMenuVrsnList[3]->text()), own + 1);
    EXPECT_TRUE(child->var_popMenu[PopMenuVrsn]->isVisible());

    // The alternate versions: Alt digits, the window's alternates checked.
    child->AltVersionID = {own + 1};
    poprtns::PopView(child, cmPassageMenu);
    ASSERT_GE(child->var_popMenuAltVrsnList.size(), 2);
    EXPECT_EQ(child->var_popMenuAltVrsnList[0]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_0));
    const int alt = poprtns::PopLookup(own + 1, child->var_popMenuAltVrsnList);
    ASSERT_GE(alt, 0);
    EXPECT_TRUE(child->var_popMenuAltVrsnList[alt]->isChecked());
    EXPECT_EQ(poprtns::PopLookups({own + 1, own + 2}, child->var_popMenuAltVrsnList), alt + 1);
    EXPECT_EQ(poprtns::PopLookups({}, child->var_popMenuAltVrsnList), -1);

    // A second fill reuses the entries, and fewer versions leave the rest
    // hidden and disabled, so a lookup stops at the filled ones.
    const QAction *first = child->var_popMenuVrsnList[0];
    tabs.clear();
    Common::ModuleQueryHooks().WindowTabModules().clear();
    BibleFil::BibleCtl->FindModule(QStringLiteral("V11"));
    BibleFil::BibleCtl->SetModuleSelected(false);
    BibleFil::BibleCtl->EndAccess();
    poprtns::PopView(child, cmPassageMenu);
    EXPECT_EQ(child->var_popMenuVrsnList[0], first);
    EXPECT_EQ(PopMenuTestCaptions(child->var_popMenuVrsnList).size(), 10);
    EXPECT_TRUE(child->var_popMenuVrsnList[0]->shortcut().isEmpty()) << "no tab modules now";
    EXPECT_FALSE(child->var_popMenuVrsnList[10]->isEnabled());
}

TEST_P(PopMenuTest, TheHistorySubmenuListsTheNewestEntryFirstWithCtrlShiftDigits)
{
    TMdiChild *child = Make(ctNTS, 1, NTS, PopMenuTestAdd(QStringLiteral("NOTE1"), mcNotes));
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
    EXPECT_EQ(child->var_PopMenuWindowList[0]->data().toInt(), 11) << "the history index";
    EXPECT_EQ(child->var_PopMenuWindowList[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0));
    EXPECT_TRUE(child->var_PopMenuWindowList[10]->shortcut().isEmpty());
    child->State.clear();
    EXPECT_FALSE(poprtns::PopLoadWindowList(child, child->var_PopMenuWindowList, {}));
}

TEST_P(PopMenuTest, TheNoteSetSubmenuSkipsControlEntriesAndMarksTheDefaultWithCtrlDigits)
{
    const TNotePtr first = PopMenuTestAdd(QStringLiteral("NOTEA"), mcNotes);
    PopMenuTestAdd(QStringLiteral("&CTRL"), mcNotes);
    const TNotePtr third = PopMenuTestAdd(QStringLiteral("NOTEB"), mcNotes);
    PopMenuTestAdd(QStringLiteral("NOTEC"), mcNotes, CDPG_English, false, false);
    BibleFil::BibleCtl->SetModuleDefault(NTS, third);
    const TPopMenuTestTabs tabList({QStringLiteral("NOTEB")});
    TMdiChild *child = Make(ctNTS, 0, NTS, first);
    int clicked = -1;
    MdicformPopup::Commands.PopMenuNoteClick.Set([&clicked, child](TMdiChild *sender, QAction *item) {
        EXPECT_EQ(sender, child);
        clicked = item->data().toInt();
    });
    ASSERT_TRUE(poprtns::PopLoadNotes(child, NTS, 0, child->var_popMenuNoteList, {}));
    EXPECT_EQ(PopMenuTestCaptions(child->var_popMenuNoteList),
              (QStringList{QStringLiteral("NOTEA - NOTEA Title"), QStringLiteral("NOTEB - NOTEB Title")}));
    QAction *b = child->var_popMenuNoteList[1];
    EXPECT_EQ(b->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0)) << "the first tab module";
    EXPECT_TRUE(child->var_popMenuNoteList[0]->shortcut().isEmpty());
    EXPECT_TRUE(b->isChecked()) << "the default module with no item";
    EXPECT_EQ(child->var_popMenu[PopMenuNote]->menu()->defaultAction(), b);
    b->trigger();
    EXPECT_EQ(clicked, 1);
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
    QList<TMdiChild *> windows{Make(ctVSN, 1, VSN, kjv),     Make(ctXRF, 1, VSN, kjv),
                               Make(ctSCH, 1, VSN, kjv),     Make(ctNTS, 1, NTS, notes),
                               Make(ctNTS, 1, TPC, topics),  Make(ctNTS, 1, GRK, greek),
                               Make(ctIMG, 1, IMG, 0)};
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
    KyvTypes::DeveloperMarkerFlg = false;
    TMdiChild *child = windows.first();
    child->var_popMenu[PopMenuBookMark]->setProperty("kyvPopCommand", QVariant());
    for (int n = 0; n < 3; ++n)
        MdicformPopup::PopMenuSetup(child);
    EXPECT_EQ(MdicformPopup::ReportedMissingHandlers(), QStringList{QStringLiteral("PopMenuBookMark")});
    const QByteArray log = KyvTest::ReadAll(WinSys::GetStartupLogPath());
    EXPECT_EQ(log.count("Missing OnClick Handler for PopMenuBookMark"), 1) << log.toStdString();
    // (The catalogue's versions have no files: opening one for its features
    // is reported by the engine.)
    auto missingBoxes = [this] {
        QStringList texts;
        for (const auto &shown : dialogs->Shown())
            if (shown.Text.startsWith(QLatin1String("Missing OnClick")))
                texts.append(shown.Text);
        return texts;
    };
    EXPECT_TRUE(missingBoxes().isEmpty()) << "no message box for an ordinary user";

    KyvTypes::DeveloperMarkerFlg = true;
    child->var_popMenu[PopMenuHelp]->setProperty("kyvPopCommand", QVariant());
    for (int n = 0; n < 3; ++n)
        MdicformPopup::PopMenuSetup(child);
    KyvTypes::DeveloperMarkerFlg = developer;
    WinSys::SetStartupLogPath(QString());
    EXPECT_EQ(missingBoxes(), QStringList{QStringLiteral("Missing OnClick Handler for PopMenuHelp")});
}

} // namespace PopMenuTestUnit
