// Screen-reader support: the reader's configuration file in the folders a
// reader's installation has, its key-override files, the RTF trimming and
// the keys a reader keeps.
#include "shell/Jaws.h"

#include "core/NeighbourServices.h"
#include "platform/StringList.h"
#include "shell/Configur.h"
#include "shell/tests/ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace JawsTestUnit {

// Tests the screen-reader support against a made-up desktop: the probes for top-level windows, the
// application data folder and the process path answer from the fixture, and the files go into a
// scratch installation. A test fills the window list, runs the detection when it needs the
// reader's state, and then checks the folders found, the files written or the keys given up.
// Detection results, probes and the configuration option are shared by the whole process, so they
// are reset or put back around each test.
class JawsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = std::make_unique<ShellTest::TScratchInstall>("jaws");
        root = install->root + "/";
        Jaws::ResetJaws();
        Jaws::ResetProbes();
        // The list is read anew at each call, so a test can open or close a reader's window
        // halfway through by assigning to it.
        Jaws::Probes().TopLevelWindows.Set([this] { return windows; });
        Jaws::Probes().ApplicationDataFolder.Set([this] { return root + "appdata/"; });
        // Whatever window is asked about, its program lies in the "reader" folder, which is why
        // the tests put the reader's own Settings folders there.
        Jaws::Probes().ProcessName.Set([this](const Jaws::TTopWindow &) { return root + "reader/jfw"; });
        savedMode = Configur::UserConfiguration.OptScreenReaderMode;
    }
    void TearDown() override
    {
        Configur::UserConfiguration.OptScreenReaderMode = savedMode;
        Jaws::ResetProbes();
        Jaws::ResetJaws();
        Services::ShellQueries.IsScreenReader.Reset();
        Services::ShellQueries.IsJawsScreenReader.Reset();
        Services::ShellQueries.IsWindowEyesScreenReader.Reset();
        install.reset();
    }
    // A failed assertion in a helper ends only the helper, not the test that called it, though the
    // test is still marked as failed.
    void MakeFolder(const QString &relative) { ASSERT_TRUE(QDir().mkpath(root + relative)); }
    QByteArray Read(const QString &relative) { return KyvTest::ReadAll(root + relative); }

    std::unique_ptr<ShellTest::TScratchInstall> install;
    QString root;
    QList<Jaws::TTopWindow> windows;
    bool savedMode = false;
};

// With no windows at all, each query has to answer in the negative and nothing may be written, as
// there are no settings folders to write to.
TEST_F(JawsTest, NoReaderWindowMeansNoReader)
{
    Jaws::InitialJaws();
    EXPECT_FALSE(Jaws::IsJawsScreenReader());
    EXPECT_FALSE(Jaws::IsWindowEyesScreenReader());
    EXPECT_FALSE(Jaws::IsScreenReader());
    EXPECT_TRUE(Jaws::JawsSettingsDirectories().isEmpty());
    EXPECT_FALSE(Jaws::SetupJawsClasses("Kyv"));
    EXPECT_EQ(Jaws::GetProcessNameFromWnd({"JFWUI2", "JAWS"}), "");
    // The accessibility layer alone makes a reader.
    bool active = true;
    // The probe refers to a local flag. Turning it off changes the service's answer at once,
    // without a new detection, so this answer is asked for each time and not kept.
    Jaws::Probes().SystemScreenReader.Set([&active] { return active; });
    Jaws::InstallServiceHooks();
    EXPECT_TRUE(Services::ShellQueries.IsScreenReader());
    active = false;
    EXPECT_FALSE(Services::ShellQueries.IsScreenReader());
}

// The arguments go in as the expected class and title and come back as those of the window found.
// "Jaws.cpp - jaws support" mentions the name but is passed over, as a source file open in an
// editor is not a reader; "Jaws 2024" is taken. The same list also makes the Window-Eyes query
// true, so both can be reported together.
TEST_F(JawsTest, AWindowWhoseTitleNamesTheReaderIsFound)
{
    windows = {{"Notepad", "notes.txt"}, {"Editor", "Jaws.cpp - jaws support"}, {"JfwMain", "Jaws 2024"},
               {"Shell", "External control panel"}};
    QString cls = "JFWUI2", title = "JAWS";
    EXPECT_TRUE(Jaws::InitialScreenReader(cls, title));
    EXPECT_EQ(cls, "JfwMain");
    EXPECT_EQ(title, "Jaws 2024");
    Jaws::InitialJaws();
    EXPECT_TRUE(Jaws::IsJawsScreenReader());
    EXPECT_TRUE(Jaws::IsWindowEyesScreenReader());
    EXPECT_TRUE(Jaws::IsScreenReader());
    // The exact window is found without rewriting.
    windows = {{"JFWUI2", "JAWS"}};
    cls = "JFWUI2";
    title = "JAWS";
    EXPECT_TRUE(Jaws::InitialScreenReader(cls, title));
    EXPECT_EQ(cls, "JFWUI2");
}

// The 47 lines are one section header, 40 class entries at 1 to 40 and six option lines from 41
// on. Adding a class shifts the fixed positions checked here as well as the total. The loop makes
// sure that each class entry is a single name and value pair.
TEST_F(JawsTest, TheControlFileListsTheClassesThenTheOptions)
{
    const QStringList lines = Jaws::BuildJawsControlFile();
    ASSERT_EQ(lines.size(), 47);
    EXPECT_EQ(lines[0], "[WindowClasses]");
    EXPECT_EQ(lines[1], "TButton=Button");
    EXPECT_EQ(lines[3], "TCheckListBox=ExtendedSelectListBox");
    EXPECT_EQ(lines[21], "TOpenPictureDialog=Dialog");
    EXPECT_EQ(lines[22], "TPageControl=TabControl");
    EXPECT_EQ(lines[40], "TUpDown=SpinBox");
    EXPECT_EQ(lines.mid(41), QStringList({"[RichEdit and Edit Control Options]", "UseOSM=0", "[Braille]",
                                          "UseOSMForEdit=0", "[OSM]", "IncludeGraphics=1"}));
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(lines[i].count('='), 1) << lines[i].toStdString();
}

TEST_F(JawsTest, TheFileGoesIntoEveryLanguageFolderOnce)
{
    // The window is needed even for the folder search, because without one the list of settings
    // folders is empty.
    windows = {{"JFWUI2", "JAWS"}};
    MakeFolder("appdata/Freedom Scientific/Jaws/2024/Settings/enu");
    MakeFolder("appdata/Freedom Scientific/Jaws/2024/Settings/mrgtemp");
    MakeFolder("appdata/Freedom Scientific/Jaws/2023/Other");
    MakeFolder("appdata/Freedom Scientific/Jaws/.cache/Settings/enu");
    MakeFolder("reader/Settings/deu");
    MakeFolder("reader/Settings/MrgTemp");
    MakeFolder("reader/Settings/.hidden");
    // Of the application data, 2023 has no Settings folder and .cache is hidden, so only 2024
    // contributes. Its mrgtemp is kept, while MrgTemp and .hidden beside the program are left out.
    // The application data folders come first, and each path ends in a slash so that a file name
    // can be appended.
    const QStringList folders = Jaws::JawsSettingsDirectories();
    const QStringList expected = {root + "appdata/Freedom Scientific/Jaws/2024/Settings/enu/",
                                  root + "appdata/Freedom Scientific/Jaws/2024/Settings/mrgtemp/",
                                  root + "reader/Settings/deu/"};
    EXPECT_EQ(folders, expected);

    ASSERT_TRUE(Jaws::SetupJawsClasses("Kyv"));
    const QByteArray written = Read("reader/Settings/deu/Kyv.Jcf");
    EXPECT_TRUE(written.startsWith("[WindowClasses]\r\nTButton=Button\r\n"));
    EXPECT_TRUE(written.endsWith("[OSM]\r\nIncludeGraphics=1\r\n"));
    EXPECT_EQ(Read("appdata/Freedom Scientific/Jaws/2024/Settings/enu/Kyv.Jcf"), written);
    EXPECT_TRUE(install->Log().contains("Updated Jaws Control file: " + root + "reader/Settings/deu/Kyv.Jcf"));

    // Identical files stay as they are and log nothing.
    const QString before = install->Log();
    // False here means that nothing had to be written, not that something failed. One differing
    // file among the three is enough to make the next result true.
    EXPECT_FALSE(Jaws::SetupJawsClasses("Kyv"));
    EXPECT_EQ(install->Log(), before);
    // A changed one is written again.
    KyvTest::WriteAll(root + "reader/Settings/deu/Kyv.Jcf", "old");
    EXPECT_TRUE(Jaws::SetupJawsClasses("Kyv"));
    EXPECT_EQ(Read("reader/Settings/deu/Kyv.Jcf"), written);
}

// The same call has two effects, depending on the reader state last detected: without a reader it
// deletes the override files named after the program, with one it moves them from the first folder
// to the second. Files with another base name stay untouched in both cases.
TEST_F(JawsTest, KeyOverridesMoveWithTheReaderAndGoWithoutIt)
{
    MakeFolder("icons");
    MakeFolder("program");
    for (const char *name : {"Kyv.jkm", "Kyv.jss", "Other.jkm"})
        KyvTest::WriteAll(root + "icons/" + name, name);
    KyvTest::WriteAll(root + "program/Kyv.jkm", "stale");
    // Without the reader: removed from both folders.
    EXPECT_TRUE(Jaws::MoveKyvControlKeyOverrides("Kyv", root + "icons", root + "program"));
    EXPECT_FALSE(QFile::exists(root + "icons/Kyv.jkm"));
    EXPECT_FALSE(QFile::exists(root + "program/Kyv.jkm"));
    EXPECT_TRUE(QFile::exists(root + "icons/Other.jkm"));

    windows = {{"JFWUI2", "JAWS"}};
    // The new window takes effect for the move only once the detection has run again.
    Jaws::InitialJaws();
    KyvTest::WriteAll(root + "icons/Kyv.jkm", "keys");
    // An outdated copy at the target makes sure that the move replaces an existing file instead of
    // stopping at it.
    KyvTest::WriteAll(root + "program/Kyv.jkm", "stale");
    EXPECT_TRUE(Jaws::MoveKyvControlKeyOverrides("Kyv", root + "icons", root + "program"));
    EXPECT_EQ(Read("program/Kyv.jkm"), "keys");
    EXPECT_FALSE(QFile::exists(root + "icons/Kyv.jkm"));
    // Nothing to move is success.
    EXPECT_TRUE(Jaws::MoveKyvControlKeyOverrides("Kyv", root + "icons", root + "program"));
}

// A mark is dropped where no readable text would be lost with it: "\par \b " keeps only "\b ",
// while "\par \b text" stays whole. Trailing marks go together with the blank after them. The
// lines are changed in place, and their number stays the same even when one becomes empty.
TEST_F(JawsTest, ParagraphMarksAReaderWouldReadAreTrimmed)
{
    const QString longLine = "\\par \\b " + QString(100, 'x');
    QStringList lines = {"text\\par ",          // a trailing mark goes
                         "\\par \\b ",          // only control words after the mark: the mark goes
                         "\\par \\b text",      // text to read: unchanged
                         "\\b \\par ",          // ends in the mark
                         "\\b \\i ",            // no leading mark: unchanged
                         "\\par",               // the mark alone
                         longLine,              // too long to read through
                         ""};
    Jaws::PrepareRTFTextForScreenReader(lines);
    EXPECT_EQ(lines, QStringList({"text", "\\b ", "\\par \\b text", "\\b ", "\\b \\i ", "", longLine, ""}));

    TStringList list;
    // The digit belongs to the control word, so "\i0" is not taken for text to read and the
    // leading mark is removed.
    list.Add("\\par \\i0 ");
    list.Add("plain");
    Jaws::PrepareRTFTextForScreenReader(list);
    EXPECT_EQ(list[0], "\\i0 ");
    EXPECT_EQ(list[1], "plain");
}

// The set of shift keys has to be exactly Ctrl: adding Shift gives the key back to the program, as
// does turning the option off. No reader window is present in this test, so the configured mode
// decides and not the detection.
TEST_F(JawsTest, CtrlLeftAndRightBelongToTheReaderInScreenReaderMode)
{
    using namespace VirtualKeys;
    struct TCase {
        bool mode;
        int key;
        TShiftState shift;
        bool reader;
    };
    const TCase cases[] = {
        {true, VK_LEFT, TShiftState{ssCtrl}, true},
        {true, VK_RIGHT, TShiftState{ssCtrl}, true},
        {true, VK_LEFT, TShiftState{ssCtrl, ssShift}, false},
        {true, VK_LEFT, TShiftState{}, false},
        {true, VK_UP, TShiftState{ssCtrl}, false},
        {false, VK_LEFT, TShiftState{ssCtrl}, false},
        {false, VK_RIGHT, TShiftState{ssCtrl}, false},
    };
    for (const TCase &c : cases) {
        Configur::UserConfiguration.OptScreenReaderMode = c.mode;
        EXPECT_EQ(Jaws::IsScreenReaderKeyCode(c.key, c.shift), c.reader) << c.mode << " " << c.key;
    }
}

} // namespace JawsTestUnit
