/*
 * Checks what the program finds out about itself and its user at start: version strings, scaling,
 * data paths, user level, language, debug folder and instance name. The inputs are globals such as
 * UDPath and HDPath, marker files, environment variables and replaceable Services entries, so each
 * test arranges these first and then calls the initialising function that reads them. The fixture
 * points both data paths at scratch folders and resets the globals and services before and after
 * each test.
 */
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "core/multinst.h"
#include "core/Initial.h"
#include "platform/Dialogs.h"
#include "platform/SpecialFolders.h"
#include "core/tests/WinSysTestSupport.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace IdentityTestUnit {

using namespace KyvTypes;

namespace {

class Identity : public ::testing::Test {
protected:
    void SetUp() override
    {
        FinalKYVTypes();
        Services::ResetAll();
        folder = KyvTest::ScratchDir("ud");
        // Both paths end in a slash because file names are appended to them directly.
        UDPath = folder + "/";
        HDPath = KyvTest::ScratchDir("hd") + "/";
        // Keep the real system folder out of the marker search.
        env.Set("XDG_CONFIG_DIRS", KyvTest::ScratchDir("sys"));
    }
    void TearDown() override
    {
        FinalKYVTypes();
        Services::ResetAll();
        debug::FinalizationDebug();
    }
    QString folder;
    WinSysTest::ScopedEnv env;
};

TEST_F(Identity, VersionStrings)
{
    InitialKYVTypes();
    EXPECT_EQ(ProgramVersion, "6.95.00.03");
    EXPECT_EQ(NumericVersion, 695000300);
    QString code;
    ProgramRevisionCode(code);
    EXPECT_EQ(code, "6950003");
    // ProgramRevisionCode reads the global at each call, so the new value shows without another
    // InitialKYVTypes.
    ProgramVersion = "7.1";
    ProgramRevisionCode(code);
    EXPECT_EQ(code, "7100000");
    ProgramExecName(code);
    EXPECT_EQ(code, "Kyv.Exe");
    // Text after the number is ignored.
    EXPECT_EQ(NumericVersionOf("6.95.00.03 beta"), 695000300);
}

TEST_F(Identity, InitialStateAndLimits)
{
    // Must be set before InitialKYVTypes, which derives the scaling from it: 144 against the
    // standard 96 pixels per inch is 150 percent.
    Services::WinSysOs.LogPixelsX.Set([] { return 144; });
    env.Set("XDG_DATA_HOME", "/home/u/.local/share");
    InitialKYVTypes();
    EXPECT_EQ(Opt.FScalingFactor, 150);
    EXPECT_EQ(Opt.Language, "***");
    EXPECT_EQ(LocalPath, "/home/u/.local/share/Kyv/");
    EXPECT_EQ(UserVerseList, TVerseListArray{0});
    EXPECT_EQ(CopyVerseLimit, 31102);
    EXPECT_EQ(CopyOptionsLimit, 31102);
    EXPECT_EQ(ProductName, "Valdrune");
}

TEST_F(Identity, DeveloperLevelBeforeAndAfterTheMarkerTest)
{
    EXPECT_TRUE(Userlevel(ulDeveloper)) << "true until the marker test ran";
    // Until this call has run, a question about the developer level is answered with yes, so code
    // that depends on the level must come after it.
    SetSystemPrivileges();
    EXPECT_TRUE(Userlevel(ulUser));
    EXPECT_FALSE(Userlevel(ulDeveloper));
    EXPECT_FALSE(IsMyComputer());
    EXPECT_FALSE(IsHebrewComputer());
}

TEST_F(Identity, MarkerFilesInTheUserDataFolder)
{
    // The marker files are empty, as their presence alone counts.
    for (const char *name : {"Developer.Id", "MyComputer.Id", "HebrewComputer.Id"})
        KyvTest::WriteAll(UDPath + name, "");
    SetSystemPrivileges();
    EXPECT_TRUE(Userlevel(ulDeveloper));
    EXPECT_FALSE(Userlevel(ulUser));
    EXPECT_TRUE(IsMyComputer());
    EXPECT_TRUE(IsHebrewComputer());
    // Set after SetSystemPrivileges and still effective, so Userlevel asks IsWine at each call and
    // does not rely on the marker result alone.
    Services::Install.IsWine.Set([] { return true; });
    EXPECT_FALSE(Userlevel(ulDeveloper)) << "never under the compatibility layer";
    EXPECT_TRUE(Userlevel(ulUser));
}

TEST_F(Identity, MarkerInTheProgramFolderCounts)
{
    // The user data folder holds no marker here, so the one beside the program must be enough.
    KyvTest::WriteAll(HDPath + DeveloperMarkerFileName, "");
    SetSystemPrivileges();
    EXPECT_TRUE(Userlevel(ulDeveloper));
}

TEST_F(Identity, ScreenRecorderClearsEveryFlag)
{
    for (const char *name : {"Developer.Id", "MyComputer.Id", "HebrewComputer.Id"})
        KyvTest::WriteAll(UDPath + name, "");
    // All three markers exist, so only the recorder can turn the flags off. It has to be set
    // before SetSystemPrivileges, which evaluates it.
    Services::Common.IsScreenRecorderActive.Set([] { return true; });
    SetSystemPrivileges();
    EXPECT_FALSE(Userlevel(ulDeveloper));
    EXPECT_FALSE(IsMyComputer());
    EXPECT_FALSE(IsHebrewComputer());
}

TEST_F(Identity, DefaultUserLanguage)
{
    // The codes are compared exactly, including the mixed case of "Eng". A language without a
    // code, such as Greek, and the plain C locale give "***".
    const std::pair<const char *, const char *> table[] = {
        {"de_DE.UTF-8", "GER"}, {"en_GB.UTF-8", "Eng"}, {"es_ES", "SPA"}, {"fr_FR", "FRE"}, {"it_IT", "ITY"},
        {"nl_NL", "DUT"},       {"pt_BR", "POR"},       {"ro_RO", "ROM"}, {"ru_RU", "RUS"}, {"uk_UA", "UKR"},
        {"af_ZA", "AFR"},       {"C", "***"},           {"el_GR", "***"}};
    for (auto [id, code] : table) {
        // LC_ALL overrides the other locale variables, so the result does not depend on the
        // machine running the test.
        WinSysTest::ScopedEnv locale("LC_ALL", QString::fromLatin1(id));
        QString language;
        SetDefaultUserLanguage(language);
        EXPECT_EQ(language, code) << id;
    }
}

TEST(SpecialFoldersLanguage, LocaleNamesGiveWindowsLanguageIds)
{
    // Two steps are chained here: locale name to primary language id, then id to code. Suffixes
    // such as ".UTF-8" and "@euro" must not disturb the first step.
    EXPECT_EQ(LanguageCodeForPrimaryLanguage(Platform::SpecialFolders::PrimaryLanguageIdOfLocale("af_ZA.UTF-8")), "AFR");
    EXPECT_EQ(LanguageCodeForPrimaryLanguage(Platform::SpecialFolders::PrimaryLanguageIdOfLocale("de_DE@euro")), "GER");
    EXPECT_EQ(LanguageCodeForPrimaryLanguage(Platform::SpecialFolders::PrimaryLanguageIdOfLocale("C")), "***");
}

TEST_F(Identity, DebugFolderAndDumps)
{
    // Leftovers of an earlier session, which InitializationDebug has to delete.
    KyvTest::WriteAll(UDPath + "Debug.Txt", "old\r\n");
    KyvTest::WriteAll(UDPath + "Component.Txt", "old\r\n");
    debug::InitializationDebug();
    EXPECT_EQ(debug::DebugFolder(), UDPath);
    EXPECT_FALSE(QFileInfo::exists(UDPath + "Debug.Txt"));
    EXPECT_FALSE(QFileInfo::exists(UDPath + "Component.Txt"));
    // The folder given by the caller is dropped and only the file name is kept.
    EXPECT_EQ(debug::DebugPathAndFileName("/elsewhere/Errors.Txt"), UDPath + "Errors.Txt");
    EXPECT_TRUE(debug::IsDebugPath(UDPath + "x.txt"));
    EXPECT_FALSE(debug::IsDebugPath(HDPath + "x.txt"));
    // Always three places: 5 is padded to 005, and 1234 keeps only its last three digits.
    EXPECT_EQ(debug::DumpInt(5), "005");
    EXPECT_EQ(debug::DumpInt(1234), "234");

    // The second entry is 141 characters long and gets wrapped. The break replaces the blank
    // between the two runs, and the continuation is indented by four spaces. The list name is
    // appended to "Debug.Txt" to form the file name.
    debug::DumpStrings("List", {"first", QString(130, 'a') + " " + QString(10, 'b')});
    const QString dump = QString::fromUtf8(KyvTest::ReadAll(UDPath + "Debug.TxtList"));
    EXPECT_EQ(dump, "***\r\nList\r\n\r\n000 <first>\r\n001 <" + QString(130, 'a') + "\r\n    " + QString(10, 'b') + ">\r\n");

    debug::DumpFormMsg("one");
    // A second message is added to the file and does not replace the first.
    debug::DumpFormMsg("two");
    EXPECT_EQ(KyvTest::ReadAll(UDPath + "Component.Txt"), "*** one\r\n*** two\r\n");
}

// On the developer's own computer the debug files go to "Debug" in the
// developer work folder; without a usable one, to the user data folder, and a
// folder that cannot be written is named to the developer.
TEST_F(Identity, DeveloperDebugFolderLiesInTheWorkFolder)
{
    const QString work = KyvTest::ScratchDir("work") + "/";
    // An ordinary file in place of the folder, so no "Debug" folder can be created below it.
    const QString blocked = folder + "/blocked";
    KyvTest::WriteAll(blocked, "a file where the work folder should be\r\n");
    // Covers another computer, no work setting, a setting with and without the closing slash, and
    // a setting that cannot be used. Only the last one warns; an empty setting falls back
    // silently.
    const struct {
        bool myComputer;
        QString workSetting;
        QString expected;
        bool warned;
    } cases[] = {
        {false, work, UDPath, false},
        {true, QString(), UDPath, false},
        {true, work, work + "Debug/", false},
        {true, work.chopped(1), work + "Debug/", false},
        {true, blocked, UDPath, true},
    };
    for (const auto &c : cases) {
        // Created anew for each case, so Shown() counts the dialogs of this case alone.
        Platform::TScopedScriptedDialogs dialogs;
        MyComputerFlg = c.myComputer;
        Services::ShellQueries.IniRegistryRead.Set([&c](const QString &key) {
            return key == "DeveloperWorkFolder" ? c.workSetting : QString();
        });
        debug::InitializationDebug();
        EXPECT_EQ(debug::DebugFolder(), c.expected) << c.workSetting.toStdString();
        EXPECT_EQ(debug::DebugPathAndFileName("ParsingCompare.Txt"), c.expected + "ParsingCompare.Txt");
        ASSERT_EQ(dialogs->Shown().size(), c.warned ? 1 : 0) << c.workSetting.toStdString();
        if (c.warned) {
            EXPECT_TRUE(dialogs->Shown().first().Text.contains("<" + blocked + "/Debug/> cannot be written"))
                << dialogs->Shown().first().Text.toStdString();
            EXPECT_TRUE(dialogs->Shown().first().Text.contains(UDPath));
        }
        // Ends the debug state so that the next case chooses its folder afresh.
        debug::FinalizationDebug();
    }
    EXPECT_TRUE(QFileInfo(work + "Debug").isDir());
    MyComputerFlg = false;
}

TEST_F(Identity, ADumpThatCannotBeSavedIsLogged)
{
    // The log path is fixed while the folder still exists. UDPath is changed only afterwards, so
    // the dumps fail but their failures can still be logged.
    WinSys::SetStartupLogPath(UDPath);
    const QString logFile = UDPath + "Startup.Log";
    // The user data folder went away after the start.
    UDPath = folder + "/gone/";
    debug::InitializationDebug();
    debug::DumpFormMsg("one");
    debug::DumpStrings("List", {"first"});
    const QString log = QString::fromLatin1(KyvTest::ReadAll(logFile));
    EXPECT_TRUE(log.contains("debug.DumpFormMsg Save failed for path <" + UDPath + "Component.Txt>")) << log.toStdString();
    EXPECT_TRUE(log.contains("debug.DumpStrings Save failed for path <" + UDPath + "Debug.TxtList>")) << log.toStdString();
    WinSys::SetStartupLogPath(QString());
}

TEST_F(Identity, InstanceNameReplacesEverySeparator)
{
    Initial::SetApplicationTitle("Valdrune");
    // The name is the title followed by the path with each slash turned into an underscore; the
    // blank stays. The leading slash thereby becomes the separator after the title.
    UDPath = "/home/ann/My Data/Valdrune/";
    EXPECT_EQ(multinst::InstanceName(), "Valdrune_home_ann_My Data_Valdrune_");
}

} // namespace

} // namespace IdentityTestUnit
