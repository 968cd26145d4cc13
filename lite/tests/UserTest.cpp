// The user's settings and bookmark files over a small library (a compiled
// Bible and the commentary Kyv wrote): save and load round trips, the value
// encodings, damaged files that load and stay, and the back history.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/IOLib.h"
#include "lite/tests/LiteTestSupport.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/user/Form_BookMark.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScreen>

#include <cmath>
#include <memory>

namespace {

using DbConfiguration::TDBConfiguration;

// Gives each test its own small library in the data folder, with a catalogue and a user built over
// it. Tests that add or remove a module folder call MakeCatalogue again to make the change
// visible.
class UserTest : public LiteTest::ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + "KJV"));
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Notes", DataFolder()));
        // The base modules and both folders have to be in place before the catalogue is built from
        // them.
        DBGlobal::SetDefaultBaseModules({"KJV"});
        MakeCatalogue();
    }
    void TearDown() override
    {
        // Goes in the opposite order to the set-up: the user before the catalogue it was created
        // over. The base modules outlive the fixture, so they are emptied for the next test.
        User::Free();
        catalogue_.reset();
        DBGlobal::SetDefaultBaseModules({});
        ReaderTest::TearDown();
    }
    // Builds catalogue and user anew from the folders on disk. The user is freed first and created
    // last, because its defaults and its module list come from the catalogue.
    void MakeCatalogue()
    {
        User::Free();
        // Without this reset the new catalogue would be constructed while the old one still
        // exists, since the assignment destroys the old object only afterwards.
        catalogue_.reset();
        catalogue_ = std::make_unique<TDBConfiguration>();
        User::Create();
    }
    QString Path(const QString &name) const { return DataFolder() + "Bookmarks/" + name + ".Usr"; }
    QStringList FileLines(const QString &name) const
    {
        QStringList lines;
        IOLib::LoadFromFile(lines, Path(name));
        return lines;
    }
    // Writes a bookmark of the default settings with line Index (from 0) replaced.
    void WriteWithLine(const QString &name, int index, const QString &value, int extraLines = 0)
    {
        // A separate object writes the file, so the shared user keeps its own settings and
        // bookmark name.
        TUser user;
        user.SaveUserSettings(name);
        QStringList lines = FileLines(name);
        // Guards the index below. A failure here returns from this helper only, so the caller goes
        // on.
        ASSERT_EQ(lines.size(), TUser::LineCount);
        // The key is put back in front, so just the value changes: index 9 with "huge" gives
        // "09NormalFontSize=huge".
        lines[index] = TUser::Key(index) + value;
        // Lines behind the last known one: 9 of them make a file of 60 lines.
        for (int i = 0; i < extraLines; ++i)
            lines << QStringLiteral("51Extra=%1").arg(i);
        ASSERT_TRUE(IOLib::SaveToFile(lines, Path(name)));
    }

    std::unique_ptr<TDBConfiguration> catalogue_;
};

TEST_F(UserTest, ANewUserHasTheDefaults)
{
    TUser &user = User::Settings();
    // "AV" and "TSK" are not in this library: the first Bible and the first commentary.
    EXPECT_EQ(user.FDefaultVersion, "KJV");
    EXPECT_EQ(user.FDefaultCommentary, "Com");
    EXPECT_EQ(DBGlobal::DefaultVersion(), "KJV");
    EXPECT_EQ(DBGlobal::GlobalData().DefaultCommentary, "Com");
    EXPECT_TRUE(user.FDefaultGreekLexicon.isEmpty());
    EXPECT_EQ(user.FBackgroundColour, 0xFFFFFFE0u);
    EXPECT_EQ(user.FHighlightTextColour, 0xFF008000u);
    EXPECT_EQ(user.FNormalTextColour, 0xFF000000u);
    EXPECT_EQ(user.FNormalFontSize, 24.0f);
    EXPECT_TRUE(user.FStartVersesOnNewLine);
    EXPECT_EQ(user.FCurrentPassage, 1);
    // The order fixes the module indexes used in the tests below: 0 is Com and 1 is KJV.
    EXPECT_EQ(user.FSelectedModules, (QStringList{"Com", "KJV"}));
    EXPECT_EQ(user.FModuleCount, 2);
    ASSERT_EQ(user.ModuleStatusInfo.size(), 2);
    // -1 is the note number of a module for which none has been set.
    EXPECT_EQ(user.ModuleStatusInfo[0].ModuleNoteNmbr, -1);
    // Filling in the defaults does not count as a change by the user.
    EXPECT_FALSE(user.ChangeFlg);

    // The file layout: key then value, 51 lines, the reserved lines bare keys.
    user.SaveUserSettings("Fresh");
    // The index of a line equals the two digits at the start of its key, so lines[9] is the line
    // "09".
    const QStringList lines = FileLines("Fresh");
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], "00=");
    EXPECT_EQ(lines[9], "09NormalFontSize=24");
    EXPECT_EQ(lines[8], "08BackgroundColour=Lightyellow");
    EXPECT_EQ(lines[23], "23=");
    EXPECT_EQ(lines[50], "50LastItem=");
    EXPECT_EQ(lines[20], "20InputPassages=");
    // Three items for each module, in module order: the abbreviation, the note number and a third
    // one that is * here.
    EXPECT_EQ(lines[46], "46ModuleStatusInfo=Com -1 * KJV -1 *");
    // Looks at the raw bytes, because reading the file as lines would hide which line ends were
    // written.
    EXPECT_TRUE(LiteTest::ReadAll(Path("Fresh")).contains("\r\n01DefaultCommentary=Com\r\n"));
}

TEST_F(UserTest, SaveThenLoadGivesEveryLineBack)
{
    TUser &user = User::Settings();
    user.SetCurrentPassage(43);
    user.SetCurrentStrongsNumber(10025);
    user.SetNormalFontSize(30.0f);
    user.SetViewStrongsNumbers(true);
    user.SetBoldScreenText(true);
    // The two passages are saved for different windows, so the module remembered for each can be
    // told apart on loading.
    user.FormPassageSave("Gen 1:1", "KJV", DBVersionText::ntVSN);
    user.FormPassageSave("Joh 3:16", "Com", DBVersionText::ntNTS);
    user.FormSearchSave(false, 5, 900, "Ge-Mal", QString::fromUtf8("λόγος θεοῦ"), "KJV");
    user.SetModuleStatus(1, 12, QString());
    user.SaveUserSettings("Round");
    // Saving clears the flag that the setters above may have raised.
    EXPECT_FALSE(user.ChangeFlg);
    // Greek does not fit the code page: the file is UTF-8 with its mark, and nothing is lost.
    EXPECT_TRUE(LiteTest::ReadAll(Path("Round")).startsWith("\xEF\xBB\xBF"));
    // A copy of the lines as saved, to compare with what a second object reads from disk.
    const QStringList saved = user.UserSettings;

    TUser loaded;
    EXPECT_TRUE(loaded.LoadUserSettings("Round"));
    EXPECT_EQ(loaded.CurrentBookmarkName, "Round");
    for (int i = 0; i < TUser::LineCount; ++i)
        EXPECT_EQ(loaded.UserSettings[i], saved[i]) << "line " << i;
    EXPECT_EQ(loaded.FCurrentPassage, 43);
    EXPECT_EQ(loaded.FCurrentStrongsNumber, 10025);
    EXPECT_EQ(loaded.FNormalFontSize, 30.0f);
    EXPECT_TRUE(loaded.GetViewStrongsNumbers());
    // The flag is also held in the global data, which has to agree with the object.
    EXPECT_TRUE(DBGlobal::GlobalData().ViewStrongsNumbers);
    EXPECT_TRUE(loaded.FBoldScreenText);
    // The newest passage stands first, and the third slot is still empty.
    EXPECT_EQ(loaded.InputPassages.mid(0, 3), (QStringList{"Joh 3:16", "Gen 1:1", ""}));
    EXPECT_EQ(loaded.SearchTexts.value(0), QString::fromUtf8("λόγος θεοῦ"));
    EXPECT_EQ(loaded.ModuleNoteNmbr(1), 12);
    EXPECT_EQ(loaded.ModuleNoteNmbr(0), -1);
    QStringList items;
    QString module;
    loaded.FormPassageLoad(items, module, DBVersionText::ntNTS);
    // The list for the form leaves the empty slots out. The module is the one saved for this
    // window, not the KJV of the other.
    EXPECT_EQ(items, (QStringList{"Joh 3:16", "Gen 1:1"}));
    EXPECT_EQ(module, "Com");
    // The start values differ from the expected ones, so a load that sets nothing is noticed.
    bool phrase = true;
    int low = 0, high = 0;
    QStringList ranges, texts;
    loaded.FormSearchLoad(phrase, low, high, ranges, texts, module);
    EXPECT_FALSE(phrase);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 900);
    EXPECT_EQ(ranges, QStringList{"Ge-Mal"});
    EXPECT_EQ(module, "KJV");
}

TEST_F(UserTest, AFileWithoutKeysIsReadAsBareValues)
{
    TUser user;
    user.SetCurrentPassage(77);
    user.SaveUserSettings("Keys");
    QStringList lines = FileLines("Keys");
    // Cuts each line behind its first "=". What is left can be told apart by its position in the
    // file alone.
    for (QString &line : lines)
        line = line.mid(line.indexOf(u'=') + 1);
    ASSERT_TRUE(IOLib::SaveToFile(lines, Path("Keys")));
    TUser loaded;
    EXPECT_TRUE(loaded.LoadUserSettings("Keys"));
    EXPECT_EQ(loaded.FCurrentPassage, 77);
    EXPECT_EQ(loaded.FDefaultVersion, "KJV");
}

TEST_F(UserTest, ColoursAndFontSizes)
{
    TUser &user = User::Settings();
    // Each row gives the colour set, the name it is stored under and the colour read back from
    // that name.
    const struct {
        QRgb colour;
        const char *name;
        QRgb back;
    } colours[] = {
        {0xFF00FFFF, "Aqua", 0xFF00FFFF},     // cyan and aqua are one colour: the first name
        {0xFF808080, "Gray", 0xFF808080},     // gray before grey
        {0xFF123456, "Blue", 0xFF0000FF},     // no name: saved and read as blue
        {0xFFFFFFE0, "Lightyellow", 0xFFFFFFE0},
    };
    for (const auto &c : colours) {
        // The setter stores a name and not the number, so a colour without a name cannot come
        // back: 0xFF123456 is saved as Blue and read as 0xFF0000FF.
        user.SetBackgroundColour(c.colour);
        EXPECT_EQ(user.UserSettings[TUser::uBackgroundColour], c.name);
        EXPECT_EQ(user.AssignToColour(TUser::uBackgroundColour, User::DefaultBackgroundColour), c.back) << c.name;
    }
    // A name the reader does not know is the colour's default, never one
    // fixed colour for all three (blue text on a blue canvas).
    for (const char *unknown : {"Cyanish", "", "blue"}) {
        // Written past the setter, as an edited file would bring it in. Lower-case "blue" counts
        // as unknown, so names are compared with their case.
        user.UserSettings[TUser::uNormalTextColour] = QLatin1String(unknown);
        EXPECT_EQ(user.AssignToColour(TUser::uNormalTextColour, User::DefaultNormalTextColour),
                  User::DefaultNormalTextColour)
            << unknown;
    }

    // The size is rounded first, a half going to the even number: 22.5 gives 22 and 23.5 gives 24.
    // The other two follow from the rounded size, at 1.15 and 0.75 times: 24 gives 27.6 and 18.
    const struct {
        float in, normal, large, small;
        const char *line;
    } sizes[] = {
        {22.5f, 22, 25.3f, 16.5f, "22"},
        {23.5f, 24, 27.6f, 18.0f, "24"},
        {24.4f, 24, 27.6f, 18.0f, "24"},
        {9.0f, 9, 10.35f, 6.75f, "9"},
    };
    for (const auto &s : sizes) {
        user.SetNormalFontSize(s.in);
        EXPECT_EQ(user.FNormalFontSize, s.normal) << s.in;
        // A factor such as 1.15 has no exact binary form, hence the tolerance.
        EXPECT_NEAR(user.FLargeFontSize, s.large, 1e-4) << s.in;
        EXPECT_NEAR(user.FSmallFontSize, s.small, 1e-4) << s.in;
        EXPECT_EQ(user.UserSettings[TUser::uNormalFontSize], s.line);
    }
    // Text that is no number yields the fallback handed to the call.
    user.UserSettings[TUser::uNormalFontSize] = "big";
    EXPECT_EQ(user.AssignToFloat(TUser::uNormalFontSize, 24.0f), 24.0f);
}

TEST_F(UserTest, RecentListsAndPassageBounds)
{
    // The list keeps its seven slots whatever is added. A text already in it is taken out before
    // it goes to the front, so "e" at position 4 moves a to d down by one and leaves f and g where
    // they are.
    const struct {
        const char *name;
        QStringList before;
        QString text;
        QStringList after;
    } cases[] = {
        {"into an empty list", {"", "", "", "", "", "", ""}, "a", {"a", "", "", "", "", "", ""}},
        {"a new text on top", {"a", "b", "", "", "", "", ""}, "c", {"c", "a", "b", "", "", "", ""}},
        {"a text at position 4 moves to the front",
         {"a", "b", "c", "d", "e", "f", "g"}, "e", {"e", "a", "b", "c", "d", "f", "g"}},
        {"a new text into a full list drops the oldest",
         {"a", "b", "c", "d", "e", "f", "g"}, "h", {"h", "a", "b", "c", "d", "e", "f"}},
        {"the newest again changes nothing", {"a", "b", "", "", "", "", ""}, "a", {"a", "b", "", "", "", "", ""}},
        {"comparison is exact", {"Gen 1:1", "", "", "", "", "", ""}, "gen 1:1", {"gen 1:1", "Gen 1:1", "", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        QStringList list = c.before;
        TUser::AddToStack(c.text, list);
        EXPECT_EQ(list, c.after) << c.name;
    }
    // An empty text is written as a pair of quotes, so the items behind it keep their place, and
    // each item is followed by a space.
    EXPECT_EQ(TUser::StackSave({"Gen 1:1", "", "x"}), R"("Gen 1:1" "" "x" )");
    QStringList items{"old"};
    TUser::LoadItems(items, {"a", "b", "", "c"});
    // The old content is replaced, and reading stops at the first empty slot, so "c" behind it is
    // not taken over.
    EXPECT_EQ(items, (QStringList{"a", "b"}));

    TUser &user = User::Settings();
    user.SetCurrentPassage(500);
    // Verses run from 1 to 31102. A number outside is ignored and not moved to the nearest bound,
    // so 500 stays.
    for (int verse : {0, 31103, -1})
        user.SetCurrentPassage(verse);
    EXPECT_EQ(user.FCurrentPassage, 500);
    user.SetCurrentPassage(31102);
    EXPECT_EQ(user.FCurrentPassage, 31102);
}

TEST_F(UserTest, SelectedModulesSearchSortedAndAnEmptySelectionHoldsNothing)
{
    TUser &user = User::Settings();
    // Sorting ignores case: by character code "Mid" and "Zed" would come before "com". The search
    // for a module has to use the same order, or it would miss entries.
    user.SetSelectedModules({"kjv", "Abc", "Zed", "com", "Mid"});
    EXPECT_EQ(user.FSelectedModules, (QStringList{"Abc", "com", "kjv", "Mid", "Zed"}));
    EXPECT_EQ(user.UserSettings[TUser::uSelectedModules], "Abc com kjv Mid Zed");
    for (const char *abr : {"ABC", "Com", "KJV", "mid", "zed"})
        EXPECT_TRUE(user.IsModuleSelected(abr)) << abr;
    // Names that would stand before the first entry, behind the last and between two entries, and
    // the empty name.
    for (const char *abr : {"", "Aaa", "Zzz", "Lmn"})
        EXPECT_FALSE(user.IsModuleSelected(abr)) << abr;
    user.SetSelectedModules({"Only"});
    EXPECT_TRUE(user.IsModuleSelected("only"));
    user.SetSelectedModules({});
    EXPECT_FALSE(user.IsModuleSelected("KJV"));
    // The empty text must not match in an empty selection either.
    EXPECT_FALSE(user.IsModuleSelected(""));
}

TEST_F(UserTest, OneModuleMoreOrAnotherOrderResetsTheModuleStatus)
{
    TUser &user = User::Settings();
    // The status is set by index, so the file now holds Com with 5 and KJV with 7.
    user.SetModuleStatus(0, 5, QString());
    user.SetModuleStatus(1, 7, QString());
    user.SaveUserSettings("Status");
    {
        // With the same library the stored numbers come back; this shows that the resets below
        // come from the changed modules.
        TUser same;
        same.LoadUserSettings("Status");
        EXPECT_EQ(same.ModuleNoteNmbr(0), 5);
        EXPECT_EQ(same.ModuleNoteNmbr(1), 7);
    }
    ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + "Mks"));
    // The new folder counts as a module only after the catalogue has been built again.
    MakeCatalogue();
    TUser more;
    more.LoadUserSettings("Status");
    EXPECT_EQ(more.FModuleCount, 3);
    ASSERT_EQ(more.ModuleStatusInfo.size(), 3);
    // All three are reset, including the two modules whose names are in the file.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(more.ModuleNoteNmbr(i), -1) << i;

    // Same count, another abbreviation at a place: reset as well.
    QStringList lines = FileLines("Status");
    // Index 1 now names Xyz where the catalogue has KJV.
    lines[46] = "46ModuleStatusInfo=Com 5 * Xyz 7 *";
    ASSERT_TRUE(IOLib::SaveToFile(lines, Path("Status")));
    // Brings the library back to two modules. Otherwise the count would differ again and the check
    // of the names would not be reached on its own.
    QDir(DataFolder() + "Mks").removeRecursively();
    MakeCatalogue();
    TUser other;
    other.LoadUserSettings("Status");
    // Com still matches its place, but one wrong name resets the whole line.
    EXPECT_EQ(other.ModuleNoteNmbr(0), -1);
    EXPECT_EQ(other.ModuleNoteNmbr(1), -1);
}

// Damaged bookmarks load with defaults for what does not read, and stay on disk.
// A search range in a bookmark that no Bible has, or reversed, is the whole
// Bible, as the dialog's own bounds are; a range inside the Bible is kept.
TEST_F(UserTest, AnImpossibleSearchRangeIsTheWholeBible)
{
    // One bad bound discards both: "-5" with "100" gives 1 to 31102 and not 1 to 100. Equal bounds
    // are a valid range of one verse.
    const struct {
        const char *name;
        const char *lower, *upper;
        int low, high;
    } cases[] = {
        {"range past the Bible", "40000", "-5", 1, 31102},
        {"range below", "-5", "100", 1, 31102},
        {"range above", "100", "40000", 1, 31102},
        {"range reversed", "500", "100", 1, 31102},
        {"range kept", "100", "500", 100, 500},
        {"one verse", "7", "7", 7, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteWithLine(c.name, TUser::uLowerVerseRange, QLatin1String(c.lower));
        QStringList lines = FileLines(c.name);
        // The helper replaced the lower bound; the upper one is changed in the file it wrote, so
        // both values arrive in one load.
        lines[TUser::uUpperVerseRange] = TUser::Key(TUser::uUpperVerseRange) + QLatin1String(c.upper);
        ASSERT_TRUE(IOLib::SaveToFile(lines, Path(c.name)));
        TUser user;
        ASSERT_TRUE(user.LoadUserSettings(c.name));
        bool phrase = false;
        int low = 0, high = 0;
        QStringList ranges, texts;
        QString module;
        user.FormSearchLoad(phrase, low, high, ranges, texts, module);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
}

TEST_F(UserTest, DamagedFilesLoadAndStay)
{
    // The last column is the return value of the load: False for a history that cannot be read,
    // True for the other kinds of damage listed here.
    const struct {
        const char *name;
        int line;
        const char *value;
        int extra;
        bool result;
    } cases[] = {
        {"history", 15, "Type MainWindow WindowId Nowhere", 0, false},
        {"history key", 15, "Colour Blue", 0, false},
        {"screen size", 19, "wide 800", 0, true},
        {"module status", 46, "Com x * KJV -1 *", 0, true},
        {"module status short", 46, "Com", 0, true},
        {"font size", 9, "huge", 0, true},
        {"passage", 40, "Gen", 0, true},
        {"lines past 51", 40, "43", 9, true},
    };
    for (const auto &c : cases) {
        WriteWithLine(c.name, c.line, QLatin1String(c.value), c.extra);
        // The bytes are compared after the load, so a load that repairs or rewrites the file would
        // be noticed.
        const QByteArray before = LiteTest::ReadAll(Path(c.name));
        TUser user;
        EXPECT_EQ(user.LoadUserSettings(c.name), c.result) << c.name;
        EXPECT_EQ(LiteTest::ReadAll(Path(c.name)), before) << c.name;
        EXPECT_EQ(user.FNormalFontSize, 24.0f) << c.name;
        EXPECT_EQ(user.ModuleStatusInfo.size(), 2) << c.name;
        EXPECT_EQ(user.ModuleNoteNmbr(0), -1) << c.name;
        EXPECT_EQ(user.FDefaultVersion, "KJV") << c.name;
    }
    // A bad history becomes the default history; the log names the file and the line.
    TUser user;
    // The history is shared by all users and the later cases have replaced it, so the damaged file
    // is loaded once more.
    user.LoadUserSettings("history");
    EXPECT_EQ(History::Top(), 1);
    EXPECT_EQ(History::Slots()[1].ModuleAbr, "KJV");
    EXPECT_EQ(History::Slots()[1].NoteNmbr, 1);
    EXPECT_TRUE(Log().contains("history.Usr line 16 (15TabHistory=): history not readable")) << Log().toStdString();
    EXPECT_TRUE(Log().contains("line 20 (19ScreenSize=): not two numbers"));
    TUser extra;
    extra.LoadUserSettings("lines past 51");
    EXPECT_EQ(extra.FCurrentPassage, 43);
    EXPECT_EQ(extra.UserSettings[50], "");
    EXPECT_TRUE(Log().contains("the file has 60 lines"));
    // Damage is told in the log alone; the user gets no box.
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).isEmpty());
}

TEST_F(UserTest, AStoredSmallWindowOpensAtLeast300)
{
    WriteWithLine("Small", 19, "200 500");
    TFormMain form;
    // The load reaches the window through this shared pointer, as the user object is not given the
    // form.
    Form_Main::FormMain = &form;
    TUser loaded;
    loaded.LoadUserSettings("Small");
    // Each side is judged by itself: a width of 200 is raised to 300, while the height of 500
    // stays.
    EXPECT_EQ(form.size(), QSize(300, 500));
    // The form is a local object, so the pointer must not outlive it.
    Form_Main::FormMain = nullptr;
}

// Values no one can have meant, with every key in place: each start opens
// the window on the screen (at least 300 wide and high, no larger than the
// screen) with text in a size the preferences offer, and the close writes
// back the window as it was shown.
TEST_F(UserTest, ImpossibleValuesOpenAWindowOnTheScreenWithReadableText)
{
    const struct {
        const char *name;
        int line;
        const char *value;
    } cases[] = {
        {"huge window", 19, "99999 -5"},  {"negative window", 19, "-800 -600"}, {"no window", 19, "0 0"},
        {"tall window", 19, "640 40000"}, {"wide window", 19, "2147483647 400"}, {"huge text", 9, "5000"},
        {"tiny text", 9, "1"},            {"negative text", 9, "-24"},          {"no text", 9, "0"},
        {"endless text", 9, "inf"},       {"not a size", 9, "nan"},             {"far text", 9, "1e30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteWithLine(c.name, c.line, QLatin1String(c.value));
        // A new form for each case, so that no size is carried over from the case before.
        TFormMain form;
        Form_Main::FormMain = &form;
        TUser user;
        user.LoadUserSettings(c.name);
        // The upper limit is taken from the screen the test runs on, without the parts reserved by
        // the desktop.
        const QRect screen = form.screen()->availableGeometry();
        EXPECT_GE(form.width(), 300);
        EXPECT_GE(form.height(), 300);
        EXPECT_LE(form.width(), screen.width());
        EXPECT_LE(form.height(), screen.height());
        // A NaN fails both comparisons, so the two lines also prove that "nan" was replaced by a
        // real size.
        EXPECT_GE(user.FNormalFontSize, 10.0f);
        EXPECT_LE(user.FNormalFontSize, 80.0f);
        // Saved under the same name: the two lines must now hold the corrected values and not the
        // ones written above.
        user.SaveUserSettings(c.name);
        EXPECT_EQ(FileLines(c.name).value(19),
                  QStringLiteral("19ScreenSize=%1 %2").arg(form.width()).arg(form.height()));
        EXPECT_EQ(FileLines(c.name).value(9), QStringLiteral("09NormalFontSize=%1").arg(double(user.FNormalFontSize)));
        Form_Main::FormMain = nullptr;
    }
    EXPECT_TRUE(Log().contains("huge text.Usr line 10 (09NormalFontSize=): outside the sizes")) << Log().toStdString();
}

TEST_F(UserTest, TheCurrentBookmarkIsTheOneWrittenLast)
{
    // Without a bookmark file there is still a current name, and its run number is all zeros.
    EXPECT_TRUE(Form_BookMark::GetBookmarks().isEmpty());
    EXPECT_EQ(Form_BookMark::GetCurrentBookmarkPath(), "KYVLite Bookmark");
    EXPECT_EQ(Form_BookMark::GetBookmarkRunNumber("KYVLite Bookmark"), "0000:00:00-00:00:00");
    // Loading a bookmark that has no file keeps the settings as they are.
    TUser &user = User::Settings();
    // A missing file is no failure: the result is True and the name becomes the current one.
    EXPECT_TRUE(Form_BookMark::LoadUserSettings("KYVLite Bookmark"));
    EXPECT_EQ(user.FDefaultVersion, "KJV");
    EXPECT_EQ(user.CurrentBookmarkName, "KYVLite Bookmark");

    // Taken once before the loop, so the three files get exactly the same time however long the
    // saving takes.
    const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
    for (const char *name : {"beta", "Alpha", "gamma"}) {
        user.SaveUserSettings(name);
        QFile file(Path(name));
        // The time can be set only on an open file, and this mode leaves the content as it is.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Form_BookMark::GetBookmarks(), (QStringList{"Alpha", "beta", "gamma"}));
    // Equal times: the later name in case-insensitive order.
    EXPECT_EQ(Form_BookMark::GetCurrentBookmarkPath(), "gamma");
    {
        QFile file(Path("Alpha"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time.addSecs(10), QFileDevice::FileModificationTime));
    }
    // Alpha is first by name but ten seconds newer, so the time decides before the name does.
    EXPECT_EQ(Form_BookMark::GetCurrentBookmarkPath(), "Alpha");
}

TEST(BookmarkNameTest, ATypedNameStaysAFileNameInTheFolder)
{
    // A dot inside the name, spaces and letters outside ASCII are allowed.
    for (const char *good : {"Morning", "John 3", "Psalms & Proverbs", "x.y", "Ωμέγα"})
        EXPECT_TRUE(Form_BookMark::IsValidBookmarkName(QString::fromUtf8(good))) << good;
    // Refused are blank names, separators, a colon, a control character and a dot in front, which
    // covers ".." as well.
    for (const char *bad : {"", "   ", "../up", "..", "a/b", "a\\b", ".hidden", "c:d", "tab\there"})
        EXPECT_FALSE(Form_BookMark::IsValidBookmarkName(QString::fromUtf8(bad))) << bad;
}

// ---- The back history ----

class HistoryTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so it has to be
        // asked for here.
        if (HasFatalFailure())
            return;
        History::HistoryEnabled = true;
    }
    // Pushes a verse of the Bible window; the result tells whether it was stored.
    static bool PushVerse(int verse, const QString &module = QStringLiteral("KJV"))
    {
        return History::Push(wiVersions, module, verse, 0, 0);
    }
};

TEST_F(HistoryTest, PushesPopsAndTheEightSlots)
{
    EXPECT_FALSE(History::Pop(6)); // empty
    EXPECT_TRUE(PushVerse(10));
    EXPECT_FALSE(PushVerse(10)); // the same place twice is stored once
    // Slot 0 holds the base entry, so one stored place makes the top 1.
    EXPECT_EQ(History::Top(), 1);
    // Invalid places are not pushed.
    EXPECT_FALSE(History::Push(wiVersions, "Nothing", 5, 0, 0));
    EXPECT_FALSE(History::Push(wiVersions, "KJV", -1, 0, 0));
    EXPECT_FALSE(History::Push(wiVersions, "KJV", 5, -1, 0));
    EXPECT_FALSE(History::Push(wiUndefined, "KJV", 5, 0, 0));
    // The settings line holds the stack after every push.
    EXPECT_EQ(User::Settings().GetTabHistory(), History::ToString());

    History::ResetToInitialValues();
    // The base entry and the first seven verses fill the slots 0 to 7. Verse 800 pushes out the
    // base entry and verse 900 pushes out 100, so slot 0 ends with 200.
    for (int verse = 1; verse <= 9; ++verse)
        EXPECT_TRUE(PushVerse(verse * 100));
    EXPECT_EQ(History::Top(), 7);
    EXPECT_EQ(History::Slots()[0].NoteNmbr, 200); // the base entry: never returned
    // The first pop returns the newest entry itself, 900, and seven pops lead down to 300.
    for (int verse = 9; verse >= 3; --verse) {
        EXPECT_TRUE(History::Pop(6)) << verse;
        EXPECT_EQ(User::Settings().FCurrentPassage, verse * 100);
    }
    EXPECT_FALSE(History::Pop(6));
    // A pop that finds nothing leaves the passage alone.
    EXPECT_EQ(User::Settings().FCurrentPassage, 300);

    // Nothing happens before the history is enabled.
    History::HistoryEnabled = false;
    EXPECT_FALSE(PushVerse(5));
    EXPECT_FALSE(History::Pop(6));
}

TEST_F(HistoryTest, APopSkipsAModuleThatLeftTheCatalogue)
{
    // The second copy makes Mks a valid module for the push below; otherwise it would be refused.
    ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + "Mks"));
    MakeCatalogue();
    History::HistoryEnabled = true;
    ASSERT_TRUE(PushVerse(40));
    ASSERT_TRUE(PushVerse(50, "Mks"));
    QDir(DataFolder() + "Mks").removeRecursively();
    // The history outlives the new catalogue, so its newest entry now names a module that is gone.
    MakeCatalogue();
    EXPECT_TRUE(History::Pop(6));
    EXPECT_EQ(User::Settings().FCurrentPassage, 40);
    // One pop used up both entries: the one for Mks was dropped and the one for KJV returned.
    EXPECT_EQ(History::Top(), 0);
}

TEST_F(HistoryTest, AddStepsWithinTheModule)
{
    TUser &user = User::Settings();
    // Versions stop at 1 and 31102. Lexicon numbers form two ranges: 10005 less 10 stops at 10000
    // instead of running into the lower range, and 5 less 10 stops at 0.
    const struct {
        TWindowId window;
        int passage, strongs, delta, expected;
    } cases[] = {
        {wiVersions, 1, 0, -1, 1},
        {wiVersions, 31102, 0, 1, 31102},
        {wiCommentaries, 500, 0, 1, 501},
        {wiLexicons, 1, 10005, -10, 10000},
        {wiLexicons, 1, 5, -10, 0},
        {wiXrefs, 1, 0, 1, 77}, // other windows: the number given
    };
    for (const auto &c : cases) {
        // Both numbers are set in each round. The first four rows must step from the window's own
        // number and pass over the 77 given.
        user.SetCurrentPassage(c.passage);
        user.SetCurrentStrongsNumber(c.strongs);
        EXPECT_EQ(History::Add(c.window, 77, "KJV", c.delta, 1), c.expected) << c.window << " " << c.delta;
    }
    // Book windows step from the note number of their module: 3 less 5 stops at 0, and 3 plus 1 is
    // 4.
    user.SetModuleStatus(0, 3, QString());
    EXPECT_EQ(History::Add(wiBooks, 0, "Com", -5, 1), 0);
    EXPECT_EQ(History::Add(wiBooks, 0, "Com", 1, 1), 4);
}

TEST_F(HistoryTest, TheStoredText)
{
    ASSERT_TRUE(PushVerse(10));
    ASSERT_TRUE(History::Push(wiCommentaries, "Com", 23146, 3, 0));
    // This form of push names no window, so the stored entry has WindowId Undefined and -1 in the
    // two unused numbers.
    ASSERT_TRUE(History::Push(History::htBookIndex, "Com", 12));
    const QString text = History::ToString();
    EXPECT_TRUE(text.startsWith("Type MainWindow WindowId Undefined ModuleAbr * NoteNmbr -1 XrefNoteNmbr -1 "
                                "LineCtlIndex -1 NextEntry  Type MainWindow WindowId Versions ModuleAbr KJV"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Type BookIndex WindowId Undefined ModuleAbr Com NoteNmbr 12 XrefNoteNmbr -1 "
                              "LineCtlIndex -1 NextEntry"));
    // A copy, because FromString fills the same shared slots that it is compared with.
    const auto stored = History::Slots();
    const int top = History::Top();
    EXPECT_TRUE(History::FromString(text));
    EXPECT_EQ(History::Top(), top);
    for (int i = 0; i <= top; ++i)
        EXPECT_EQ(History::Slots()[size_t(i)], stored[size_t(i)]) << i;

    // Empty, unknown names and unknown keys: the default history (and False for the unreadable).
    const struct {
        const char *name;
        QString text;
        bool ok;
    } defaults[] = {
        {"empty", "", true},
        {"unknown window", "Type MainWindow WindowId Elsewhere ModuleAbr KJV NextEntry", false},
        {"unknown type", "Type Sideways NextEntry", false},
        {"unknown key", "Colour Blue", false},
        {"only the base entry", "Type MainWindow WindowId Versions ModuleAbr KJV NextEntry", true},
    };
    for (const auto &d : defaults) {
        EXPECT_EQ(History::FromString(d.text), d.ok) << d.name;
        EXPECT_EQ(History::Top(), 1) << d.name;
        EXPECT_EQ(History::Slots()[1].WindowId, wiVersions) << d.name;
        EXPECT_EQ(History::Slots()[1].ModuleAbr, "KJV") << d.name;
        EXPECT_EQ(History::Slots()[1].NoteNmbr, 1) << d.name;
        EXPECT_EQ(History::Slots()[1].LineCtlIndex, 0) << d.name;
    }
    // An entry not closed by NextEntry is dropped; a number that does not read is -1.
    EXPECT_TRUE(History::FromString("Type MainWindow NextEntry Type MainWindow WindowId Versions ModuleAbr KJV "
                                    "NoteNmbr x LineCtlIndex 2 NextEntry Type MainWindow"));
    // The first closed entry is the base in slot 0, the second is slot 1, and the third has no
    // NextEntry.
    EXPECT_EQ(History::Top(), 1);
    EXPECT_EQ(History::Slots()[1].NoteNmbr, -1);
    // The unreadable number before it does not stop the rest of the entry from being read.
    EXPECT_EQ(History::Slots()[1].LineCtlIndex, 2);

    // A ten-entry text keeps its newest eight.
    QString ten;
    for (int i = 1; i <= 10; ++i)
        ten += QStringLiteral("Type MainWindow WindowId Versions ModuleAbr KJV NoteNmbr %1 XrefNoteNmbr 0 "
                              "LineCtlIndex 0 NextEntry  ")
                   .arg(i);
    // Entries 1 and 2 fall out, so slot 0 holds 3 and slot 7 holds 10, which is the i + 3 below.
    EXPECT_TRUE(History::FromString(ten));
    EXPECT_EQ(History::Top(), 7);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(History::Slots()[size_t(i)].NoteNmbr, i + 3) << i;
}

} // namespace
