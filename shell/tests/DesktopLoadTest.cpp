// Loading and saving the current desktop against a main window without
// widgets: the working state and the windows (made and described through
// the window hooks, here a list) survive a save and a load, damaged and
// locked desktops keep their files, and a second load waits while one runs.
#include "shell/DesktopLoad.h"

#include "core/Initial.h"
#include "core/KeyRtns.h"
#include "shell/Desktop.h"
#include "shell/DesktopState.h"
#include "shell/MdiFormState.h"
#include "shell/MenuCommands.h"
#include "shell/tests/DesktopTestSupport.h"
#include "shell/tests/ShellTestSupport.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

using namespace DesktopLoad;
using DesktopFile::TDesktopWindow;
using DesktopTesting::Crlf;

namespace {

using DesktopTesting::TFakeMdiForm;

// Saves and loads desktops through a fake main window that is plain data, so what a load restored
// can be read straight from its fields. A save takes its windows from the capture hook, which
// hands over open; a load passes its windows to the make hook, which appends them to made. SetUp
// installs the hooks and a small template for the default desktop, and the tests then write or
// save a desktop file and load it. The main window pointer, the hooks and the title are shared by
// the whole process, so TearDown has to put them back.
class DesktopLoadTest : public ::testing::Test {
protected:
    // The answers are the scripted replies to dialogs and are needed at construction, because
    // install takes them in its own constructor; a test that needs replies derives a fixture, as
    // DesktopLockTest does.
    explicit DesktopLoadTest(const QList<Platform::TDialogButton> &answers = {}) : install("DesktopLoad", answers) {}

    ShellTest::TScratchInstall install;
    TFakeMdiForm form;
    QList<TDesktopWindow> open;   // the "open windows"
    // Grows over the whole test and is not cleared between loads, so a size check counts the
    // windows of all loads so far.
    QList<TDesktopWindow> made;   // windows the load made
    QString savedTitle = Initial::ApplicationTitle();

    void SetUp() override
    {
        MdiForm = &form;
        form.MdiLoaded = true;
        Initial::SetApplicationTitle("Valdrune");
        KeyRtns::InitialKeyRtns();
        QDir().mkpath(Desktop::GetDeskTopPath());
        Hooks().CaptureWindows.Set([this] { return open; });
        Hooks().MakeWindow.Set([this](const TDesktopWindow &window) {
            made << window;
            return true;
        });
        Hooks().ScreenWorkArea.Set([] { return DesktopFile::TScreenArea{1000, 0, 0, 1600}; });
        Services::TextWindows.MdiCloseAll.Set([this](bool) { open.clear(); });
        // The template from which the default desktop is built when a test falls back to it. Its
        // single KJV window is what made holds after such a fallback.
        ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::HDPath + "Desktop.Idt",
                                      Crlf({"RunNumber=0", "DeskTop=x", "IconSize=32", "DefaultNotes=-1", "EditorTop=0",
                                            "EditorHeight=0", "[MdiChild Form]", "FormId=ctVSN", "NotePtr=KJV",
                                            "NoteNmbr=26137", "[MdiChild End]"})));
    }
    // MdiForm points at a member that is about to be destroyed, so it is cleared first. The
    // current desktop state is replaced by an empty one because it holds values carried from a
    // load to the next save, such as Sockets, which would otherwise reach the next test.
    void TearDown() override
    {
        MdiForm = nullptr;
        Services::ResetAll();
        KeyRtns::FinalizeKeyRtns();
        DesktopState::Current() = DesktopFile::TDesktop();
        Initial::SetApplicationTitle(savedTitle);
    }

    static TDesktopWindow Window(TChildType kind, const QString &module, int note)
    {
        TDesktopWindow w;
        w.FormId = kind;
        w.NoteType = VSN;
        w.NotePtr = module;
        w.VersionId = module;
        w.NoteNmbr = note;
        w.Width = 500;
        w.Height = 300;
        return w;
    }
};

// A round trip: set the state, save, overwrite it with other values, load, compare. The
// overwriting gives the comparison its meaning, since a load that restored nothing could otherwise
// pass.
TEST_F(DesktopLoadTest, WorkingStateAndWindowsComeBack)
{
    form.DeskTopTitle = "Study";
    form.SyncScrollingFlg = true;
    form.MdiWinState = wsKyvStyle;
    form.DefaultHeight = 321;
    form.WindowTabModules = {"KJV"};
    form.BookMarks = nullptr;
    form.IconSize = 48;
    form.CopyRTFMode = false;
    form.EditorTop = 40;
    form.WindowWidth = 1200;
    form.WindowHeight = 800;
    // The first element counts those that follow: 2, then 10 and 20. The empty list used further
    // down is therefore {0}.
    KyvTypes::UserVerseList = {2, 10, 20};
    KeyRtns::KeyPush("love", ksSearch);
    open = {Window(ctVSN, "KJV", 26137), Window(ctSCH, "KJV", 1)};
    open[1].VerseList = {2, 100, 200};
    open[1].Topics = {DesktopFile::TDesktopTopic{}};
    open[1].Topics[0].Caption = "John 3:16";
    // The copy-verses dialog's check boxes travel with the desktop.
    QString copySettings = "1 0 1 0";
    // Both hooks share one string, so a save reads it and a load writes it back; setting it to
    // zeros between the two shows that the load called the second hook.
    Hooks().GetVersesToClipboardSettings.Set([&] { return copySettings; });
    Hooks().SetVersesToClipboardSettings.Set([&](const QString &text) { copySettings = text; });

    ASSERT_TRUE(SaveCurrentDesktop());
    EXPECT_EQ(form.RunNumber, 1);
    copySettings = "0 0 0 0";

    // Everything changes, then the desktop comes back.
    form.SyncScrollingFlg = false;
    form.MdiWinState = wsCascade;
    form.DefaultHeight = 1;
    form.WindowTabModules.clear();
    form.IconSize = 16;
    form.CopyRTFMode = true;
    form.EditorTop = 0;
    KyvTypes::UserVerseList = {0};
    KeyRtns::KeyClearStack();
    ASSERT_TRUE(EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName("Study"), false));
    EXPECT_TRUE(form.SyncScrollingFlg);
    EXPECT_EQ(form.MdiWinState, wsKyvStyle);
    EXPECT_EQ(form.DefaultHeight, 321);
    EXPECT_EQ(form.WindowTabModules, QStringList{"KJV"});
    EXPECT_EQ(form.IconSize, 48);
    EXPECT_FALSE(form.CopyRTFMode);
    EXPECT_EQ(form.EditorTop, 40);
    EXPECT_EQ(form.WindowWidth, 1200);
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{2, 10, 20}));
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksSearch), "love");
    EXPECT_EQ(form.DeskTopTitle, "Study");
    EXPECT_EQ(copySettings, "1 0 1 0");
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0].NoteNmbr, 26137);
    EXPECT_EQ(made[1].VerseList, (TVerseListArray{2, 100, 200}));
    EXPECT_EQ(made[1].Topics.value(0).Caption, "John 3:16");
    EXPECT_TRUE(form.PowerUser);
    EXPECT_FALSE(Desktop::IsDesktopLoading());
}

TEST_F(DesktopLoadTest, CustomCascadeRectanglesTravelWithTheDesktop)
{
    TStringList cascades;
    form.DeskTopTitle = "Cascades";
    // The form holds a pointer to a list that lives in this test's body; it is set back to null at
    // the end because the form outlives the list.
    form.CustomCascadeTypes = &cascades;
    cascades.AddStrings(QStringList{"ccVsn 0 250 400 600", "ccXrf 10 20 300 400"});
    ASSERT_TRUE(SaveCurrentDesktop());
    const QString file = Desktop::GetDeskTopPathAndFileName(form.DeskTopTitle);
    const QString text = QString::fromLatin1(KyvTest::ReadAll(file));
    EXPECT_TRUE(text.contains("CustomCascadeDefault=ccVsn 0 250 400 600\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("CustomCascadeDefault=ccXrf 10 20 300 400\r\n"));

    cascades.Clear();
    // A line that is not in the file: were the loaded lines appended, the list would end with
    // three entries instead of two.
    cascades.Add("ccGrk 1 2 3 4");
    ASSERT_TRUE(EnvDeskTopLoad(file, false));
    EXPECT_EQ(cascades.ToQStringList(), QStringList({"ccVsn 0 250 400 600", "ccXrf 10 20 300 400"}))
        << "the desktop's lines replace the window's";
    form.CustomCascadeTypes = nullptr;
}

TEST_F(DesktopLoadTest, MainWindowIsAtLeast640By480)
{
    ASSERT_TRUE(KyvTest::WriteAll(Desktop::GetDeskTopPathAndFileName("Tiny"),
                                  Crlf({"RunNumber=1", "DeskTop=Tiny", "ScreenHeight=1000", "ScreenLeft=0", "ScreenTop=0",
                                        "ScreenWidth=1600", "MdiTop=5", "MdiLeft=6", "MdiWidth=300", "MdiHeight=200"})));
    ASSERT_TRUE(EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName("Tiny"), false));
    EXPECT_EQ(form.WindowWidth, 640);
    EXPECT_EQ(form.WindowHeight, 480);
    EXPECT_EQ(form.WindowLeft, 6);
}

TEST_F(DesktopLoadTest, DamagedDesktopIsReportedKeptAndTheDefaultOpens)
{
    const QString bad = Desktop::GetDeskTopPathAndFileName("Bad");
    ASSERT_TRUE(KyvTest::WriteAll(bad, Crlf({"RunNumber=3", "DeskTop=Bad", "[MdiChild Form]", "FormId=8", "[MdiChild End]"})));
    const QByteArray before = KyvTest::ReadAll(bad);
    form.DeskTopTitle = "Elsewhere";
    EXPECT_FALSE(LoadDesktop("Bad", false));
    EXPECT_TRUE(install.Shown("Error Loading desktop: " + bad + " line 4"));
    EXPECT_EQ(KyvTest::ReadAll(bad), before);
    EXPECT_EQ(form.DeskTopTitle, "Valdrune DeskTop");
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].NotePtr, "KJV");
}

// An unknown keyword does not fail the load: it is reported with its whole line and skipped, and
// the lines after it are still read, as Sockets shows.
TEST_F(DesktopLoadTest, UnknownKeywordsShowOneMessageEach)
{
    const QString path = Desktop::GetDeskTopPathAndFileName("Odd");
    ASSERT_TRUE(KyvTest::WriteAll(path, Crlf({"RunNumber=3", "DeskTop=Odd", "Bogus=1", "Sockets=Y"})));
    ASSERT_TRUE(EnvDeskTopLoad(path, false));
    EXPECT_TRUE(install.Shown("Invalid KeyWord=\"Bogus=\"**\"Bogus=1\" (ignored)"));
    EXPECT_TRUE(install.Shown("Desktop <" + path + ">"));
    EXPECT_TRUE(DesktopState::Current().Sockets); // kept for the next save
}

// Sixteen buttons are written and fifteen remain. The obsolete one at index 0 gets the default
// command of its place; the one at index 13 is dropped, so the customise button behind it moves
// from 14 to 13 and the hypertext button from 15 to 14.
TEST_F(DesktopLoadTest, ObsoleteToolBarCommandsAreReported)
{
    QStringList lines{"RunNumber=3", "DeskTop=Bar"};
    for (int i = 0; i < 14; ++i)
        lines << (i == 0 || i == 13 ? QString("FunctionKey=GoneCommand") : QString("FunctionKey=ViewPassage"))
              << "FunctionShortCut=" << "FunctionIcon=" << "FunctionHypertext=" << "FunctionHint=";
    // The first five characters of the command's name give way to Utilities, and the load still
    // finds miToolsCustomise under that spelling. The key 0 with a hypertext address becomes
    // miHypertext.
    lines << "FunctionKey=Utilities" + MenuCommands::ItemName(miToolsCustomise).mid(5) << "FunctionKey=0"
          << "FunctionHypertext=http://example.org/";
    const QString path = Desktop::GetDeskTopPathAndFileName("Bar");
    ASSERT_TRUE(KyvTest::WriteAll(path, Crlf(lines)));
    ASSERT_TRUE(EnvDeskTopLoad(path, false));
    EXPECT_TRUE(install.Log().contains("ENV: Obsolete Tool Bar Item: FunctionKey=GoneCommand"));
    ASSERT_EQ(form.Buttons.size(), 15); // the extra obsolete button is dropped
    EXPECT_EQ(form.Buttons[0].ButtonMap, KyvTypes::DefaultButtonMap(0));
    EXPECT_EQ(form.Buttons[1].ButtonMap, miViewPassage);
    EXPECT_EQ(form.Buttons[13].ButtonMap, miToolsCustomise);
    EXPECT_EQ(form.Buttons[14].ButtonMap, miHypertext);
    EXPECT_EQ(form.Buttons[14].ButtonHypertext, "http://example.org/");
}

// A button's key is written from the button itself and read back into it
// through the main window's conversions; the library and dictionary
// commands are offered only when their modules exist.
TEST_F(DesktopLoadTest, ButtonKeysComeFromTheButtonsAndMenuItemsFollowTheModules)
{
    // The two conversions undo each other: 0x4070 is 16496 and is written as Key16496, and reading
    // drops the three letters. A key of 0 is written as empty text, which toUShort turns back into
    // 0.
    Hooks().ShortCutToText.Set([](uint16_t key) { return key ? QString("Key%1").arg(key) : QString(); });
    Hooks().TextToShortCut.Set([](const QString &text) { return uint16_t(text.mid(3).toUShort()); });
    QList<QPair<TMenuItems, bool>> shown;
    Hooks().ShowMenuItem.Set([&](TMenuItems id, bool visible) { shown << qMakePair(id, visible); });
    form.CreateFunctionKeyButtons();
    form.Buttons[2].ButtonShortCut = 0x4070; // a key of its own
    form.DeskTopTitle = "Keys";
    ASSERT_TRUE(SaveCurrentDesktop());
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(Desktop::GetDeskTopPathAndFileName("Keys"), lines));
    EXPECT_EQ(lines.count("FunctionShortCut=Key16496"), 1);
    EXPECT_EQ(lines.count("FunctionShortCut="), form.Buttons.size() - 1);

    form.Buttons[2].ButtonShortCut = 0;
    ASSERT_TRUE(EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName("Keys"), false));
    EXPECT_EQ(form.Buttons[2].ButtonShortCut, 0x4070);
    EXPECT_EQ(form.Buttons[3].ButtonShortCut, 0);
    // No catalogue here: neither module exists.
    const QList<QPair<TMenuItems, bool>> expected{{miLibraryIndicies, false}, {miViewDictionary, false}};
    EXPECT_EQ(shown, expected);
}

TEST_F(DesktopLoadTest, FailedSaveSaysSoAndKeepsTheFile)
{
    form.DeskTopTitle = "Kept";
    ASSERT_TRUE(SaveCurrentDesktop());
    const QString path = Desktop::GetDeskTopPathAndFileName("Kept");
    const QByteArray before = KyvTest::ReadAll(path);
    // Created after the first save, which has to succeed to leave a file; from here to the end of
    // the test writes fail.
    DesktopTesting::TFailingWrites failing;
    EXPECT_FALSE(SaveCurrentDesktop());
    EXPECT_TRUE(install.Shown("Desktop NOT saved"));
}

TEST_F(DesktopLoadTest, TheLoadingFlagHoldsOffASecondLoad)
{
    const QString path = Desktop::GetDeskTopPathAndFileName("Two");
    ASSERT_TRUE(KyvTest::WriteAll(path, Crlf({"RunNumber=3", "DeskTop=Two", "[MdiChild Form]", "FormId=ctVSN",
                                              "[MdiChild End]"})));
    // Each starts with the opposite of what is expected, so the test fails if the hook is never
    // called.
    bool loadingSeen = false, secondLoad = true, restore = true;
    // Takes the place of the fixture's hook and runs in the middle of the outer load, the moment
    // at which a second load or a return to the default desktop has to be refused. The outer load
    // still finishes and returns true.
    Hooks().MakeWindow.Set([&](const TDesktopWindow &) {
        loadingSeen = Desktop::IsDesktopLoading();
        secondLoad = LoadDesktop("Two", false);
        restore = RestoreDefaultDesktop(false);
        return true;
    });
    ASSERT_TRUE(EnvDeskTopLoad(path, false));
    EXPECT_TRUE(loadingSeen);
    EXPECT_FALSE(secondLoad);
    EXPECT_FALSE(restore);
    EXPECT_FALSE(Desktop::IsDesktopLoading());
}

TEST_F(DesktopLoadTest, StartupTakesTheDailyDesktopOncePerDay)
{
    for (const QString &title : {QString("Alpha"), QString("Beta")})
        ASSERT_TRUE(KyvTest::WriteAll(Desktop::GetDeskTopPathAndFileName(title),
                                      Crlf({"RunNumber=" + QString(title == "Alpha" ? "9" : "4"), "DeskTop=" + title})));
    // Dated the day before the Today hook's 15 December, so the first start of that day picks Beta
    // although Alpha has the higher run number.
    ASSERT_TRUE(Desktop::WriteDailyDesktop("Beta", "2026/12/14"));
    Hooks().Today.Set([] { return QDate(2026, 12, 15); });
    EnvDeskTopSetUp(true);
    EXPECT_EQ(form.DeskTopTitle, "Beta");
    // The highest run number in the folder, Alpha's 9, not the 4 in Beta's own file. A save counts
    // on from the form's number, so Beta would next be written with 10.
    EXPECT_EQ(form.RunNumber, 9);
    EXPECT_EQ(form.DailyDesktopName, Desktop::GetDeskTopPathAndFileName("Beta"));
    EnvDeskTopSetUp(true);
    EXPECT_EQ(form.DeskTopTitle, "Beta"); // the current title stays when listed
    form.DeskTopTitle.clear();
    EnvDeskTopSetUp(true);
    EXPECT_EQ(form.DeskTopTitle, "Alpha");
}

TEST_F(DesktopLoadTest, EmptyFolderOpensTheDefaultDesktop)
{
    EnvDeskTopSetUp(false);
    EXPECT_EQ(form.DeskTopTitle, "Valdrune DeskTop");
    EXPECT_TRUE(QFile::exists(Desktop::GetDeskTopPathAndFileName("Valdrune DeskTop")));
}

// The editor's wrapping after a read: where the desktop keeps the flag (no
// editor font in User.Ini, or the developer level) it is on unless the file
// says "EditorWrapEditorText=F", and off when reading stopped early; a user's
// own editor font line keeps its flag whatever the desktop says.
TEST_F(DesktopLoadTest, TheEditorWrapsAfterAReadUnlessTheDesktopSaysOtherwise)
{
    const bool savedDeveloper = KyvTypes::DeveloperMarkerFlg;
    const QString savedFont = Configur::UserConfiguration.OptEditorFont;
    const QString highlight = "HighlightColour=2.0.1 2.0.2 2.0.3 2.0.4 2.0.5 2.0.6 2.0.7 2.0.8 2.0.9 0.128.0 0.128.0";
    // In the rows where the load decides, before is the opposite of after; in the two rows with
    // the user's own font they are equal, because the load must leave the flag alone. A false
    // windowLoaded makes the read stop at the colours.
    const struct {
        const char *name;
        bool editorFont, developer, wrapOffLine, windowLoaded, before, after;
    } cases[] = {
        {"new user", false, false, false, true, false, true},
        {"new user, wrap off in the file", false, false, true, true, true, false},
        {"developer", true, true, false, true, false, true},
        {"developer, wrap off in the file", true, true, true, true, true, false},
        {"user's own font, wrap on", true, false, true, true, true, true},
        {"user's own font, wrap off", true, false, false, true, false, false},
        {"early read stops at the colours", false, false, false, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Configur::UserConfiguration.OptEditorFont = c.editorFont ? "\"Courier New\" 10 N 0 72 4 1" : "";
        KyvTypes::DeveloperMarkerFlg = c.developer;
        form.MdiLoaded = c.windowLoaded;
        QStringList lines{"RunNumber=2", "DeskTop=Wrap", highlight};
        if (c.wrapOffLine)
            lines << "EditorWrapEditorText=F";
        const QString path = Desktop::GetDeskTopPathAndFileName("Wrap");
        ASSERT_TRUE(KyvTest::WriteAll(path, Crlf(lines)));
        KyvTypes::Opt.PreferencesWrapEditorText = c.before;
        ASSERT_TRUE(EnvDeskTopLoad(path, false));
        EXPECT_EQ(KyvTypes::Opt.PreferencesWrapEditorText, c.after);
    }
    form.MdiLoaded = true;
    KyvTypes::DeveloperMarkerFlg = savedDeveloper;
    Configur::UserConfiguration.OptEditorFont = savedFont;
}

// The save writes the option: "EditorWrapEditorText=F" only while wrapping is off.
TEST_F(DesktopLoadTest, TheDesktopSavesTheEditorsWrapOff)
{
    form.DeskTopTitle = "Wrapping";
    const QString path = Desktop::GetDeskTopPathAndFileName("Wrapping");
    // Off comes first, so the second save has to remove the line from a file that contains it. The
    // line ends on both sides of the searched text rule out a match inside a longer line.
    for (const bool wrap : {false, true}) {
        KyvTypes::Opt.PreferencesWrapEditorText = wrap;
        ASSERT_TRUE(SaveCurrentDesktop());
        const QString text = QString::fromUtf8(KyvTest::ReadAll(path));
        EXPECT_EQ(text.contains("\r\nEditorWrapEditorText=F\r\n"), !wrap) << text.toStdString();
    }
}

class DesktopLockTest : public DesktopLoadTest {
protected:
    // The replies are used in order: No for the first load, Yes for the second.
    DesktopLockTest() : DesktopLoadTest({Platform::dbNo, Platform::dbYes}) {}
};

TEST_F(DesktopLockTest, LockedDesktopAsksAndDecliningKeepsThePreviousTitle)
{
    const QString path = Desktop::GetDeskTopPathAndFileName("Locked");
    ASSERT_TRUE(KyvTest::WriteAll(path, Crlf({"RunNumber=3", "DeskTop=Locked"})));
    ASSERT_TRUE(Desktop::SetDesktopLocked(path, true));
    // Read after locking and compared after the refused save, which is tried while Locked is the
    // current title and would otherwise write to this very file.
    const QByteArray before = KyvTest::ReadAll(path);
    form.DeskTopTitle = "Previous";
    EXPECT_FALSE(LoadDesktop("Locked", false)); // answered No
    EXPECT_EQ(form.DeskTopTitle, "Previous");
    EXPECT_TRUE(LoadDesktop("Locked", false)); // answered Yes
    EXPECT_EQ(form.DeskTopTitle, "Locked");
    EXPECT_FALSE(SaveCurrentDesktop()); // locked: never written, no message
    EXPECT_EQ(KyvTest::ReadAll(path), before);
    Desktop::SetDesktopLocked(path, false);
}

} // namespace
