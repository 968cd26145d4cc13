// Module status: dates compared as numbers, the installed modules against the
// distributor's list, and which download addresses may open.
#include "InstallFixture.h"

#include "core/NeighbourServices.h"
#include "install/ModStat.h"

#include <QMap>

namespace {

// Writes a file, making its folder first.
bool PutList(const QString &path, const QByteArray &bytes)
{
    // mkpath also succeeds when the folder is already there, so a list can be written twice to one
    // place.
    QDir().mkpath(QFileInfo(path).path());
    return KyvTest::WriteAll(path, bytes);
}

// Fixture that keeps the module status code away from the machine: settings come from ini_ and
// opened addresses end up in opened_, so a test can steer both and read the result.
class ModStatTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        // The developer flag is a global. It is saved and cleared here so that the lists start in
        // user mode, and put back in TearDown because one test turns it on.
        saved_developer_ = KyvTypes::DeveloperMarkerFlg;
        KyvTypes::DeveloperMarkerFlg = false;
        // The map is read at the moment of the call, so a test may fill or change ini_ after
        // SetUp. A key that is absent reads as an empty string.
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return ini_.value(key); });
        // Returning true makes an address that reaches the opener count as opened, so a false from
        // StartDownload comes from its own checks.
        ModStat::Opener() = [this](const QString &address) {
            opened_ << address;
            return true;
        };
    }
    void TearDown() override
    {
        // The opener from SetUp holds a pointer to this fixture. It is replaced before the fixture
        // goes away, by one that captures nothing and refuses.
        ModStat::Opener() = [](const QString &) { return false; };
        KyvTypes::DeveloperMarkerFlg = saved_developer_;
        InstallTest::TearDown();
    }

    // An installed compiled module in Folder.
    void Installed(const QString &abbr, TNoteType type, const QString &title, const QString &date,
                   const QString &folder)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        // A failed ASSERT leaves this helper only; the calling test runs on with the module
        // missing or half filled.
        ASSERT_TRUE(catalogue.AddModuleWithNoteType(abbr, type));
        ASSERT_TRUE(catalogue.FindModule(abbr));
        // Any type other than VSN is filed as notes, which is enough for the NTS modules used
        // here.
        catalogue.SetModuleCode(type == VSN ? mcBible : mcNotes);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModuleTitle(title);
        catalogue.SetModuleDate(date);
        // No separator is added, so folder must end with a slash: "/Elsewhere/" and "Darby" give
        // "/Elsewhere/Darby".
        catalogue.SetModulePath(folder + abbr);
        catalogue.SetModuleHeader(mhActiveHeader);
        catalogue.EndAccess();
        catalogue.InitialFastIndexing();
        catalogue.EndAccess();
    }

    QMap<QString, QString> ini_;
    QStringList opened_;
    bool saved_developer_ = false;
};

} // namespace

TEST_F(ModStatTest, DatesCompareAsNumbers)
{
    // The 2004 rows pin an exception: 2004/12/31 and 2004/12/30 count as equal in either order,
    // while 2004/12/29 is told apart from 2004/12/31. One day's difference still matters
    // elsewhere, as 2005/01/02 against 2005/01/01 shows.
    struct Case {
        const char *installed, *listed;
        int sign; // -1 newer on the list, 0 equal, 1 newer installed
    } cases[] = {
        {"2024/05/01", "2024/06/01", -1}, {"2024/05/01", "2024/04/01", 1}, {"2024/05/01", "2024/05/01", 0},
        {"2004/12/31", "2004/12/30", 0},  {"2004/12/30", "2004/12/31", 0}, {"2005/01/02", "2005/01/01", 1},
        {"2004/12/31", "2004/12/29", 1},
    };
    for (const Case &c : cases) {
        const int result = ModStat::CompareYYYYMMDD("KJV", c.installed, c.listed);
        // Only the sign is compared, so the size of the result stays free: 5 gives 1 - 0 = 1, and
        // -100 gives 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.installed << " against " << c.listed;
    }
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(ModStatTest, ADateThatIsNoNumberIsReportedAndCountsAsEqual)
{
    EXPECT_EQ(ModStat::CompareYYYYMMDD("KJV", "2024/0x/01", "2024/06/01"), 0);
    // The count is asserted first because indexing an empty list is not allowed.
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown()[0], "ModStat:CompareYYYYMMDD Corrupted Bible Control File. Reset the program. Invalid Module "
                          "Date for Module: KJV Date1: 2024/0x/01 Date2: 2024/06/01");
}

TEST_F(ModStatTest, ListsSortTheInstalledModulesAgainstTheList)
{
    const QString shared = KyvTypes::SDPath;
    // The five modules take different ways through the sorting: KJV is older than its line, ASV
    // newer, WEB equal, AnaGrkEng older but excluded, and Darby has no line.
    Installed("KJV", VSN, "King James Version", "2024/05/01", shared);
    Installed("ASV", VSN, "American Standard Version", "2024/05/01", shared);
    Installed("WEB", VSN, "World English Bible", "2024/05/01", shared);
    Installed("AnaGrkEng", NTS, "Analytical Greek New Testament", "2020/01/01", shared);
    Installed("Darby", VSN, "Darby Translation", "2020/01/01", root_ + "/Elsewhere/");
    ini_["ModuleListAddress"] = "https://modules.example.org/get/";
    // Geneva is not installed, so without this setting its line would count as a new module.
    ini_["ModuleListExcluded"] = "Geneva, Tyndale";
    const QStringList lines = {
        "KJV 2024/06/01 \"King James Version\" \"Authorised 1769 text\"",
        "ASV 2024/04/01 \"American Standard Version\" \"1901 text\" \"https://mirror.example.org/\"",
        "WEB 2024/05/01 \"World English Bible\" \"Public domain\" \"\"",
        "\"YLT YoungsLiteral\" 2023/01/01 \"Young's Literal Translation\" \"1898 text\"",
        "AnaGrkEng 2025/01/01 \"Analytical Greek\" \"Interlinear\"",
        "Geneva 2023/01/01 \"Geneva Bible\" \"1599 text\"",
    };
    const ModStat::TLists lists = ModStat::BuildLists(lines, false);

    ASSERT_EQ(lists.ToUpdate.size(), 1);
    EXPECT_TRUE(lists.ToUpdate[0].startsWith("KJV - King James Version <2024/05/01>")) << lists.ToUpdate[0].toStdString();
    EXPECT_EQ(lists.ToUpdateLine, QList<int>{0});
    // ASV is installed with 05/01 against 04/01 on the list, so here the list is behind. WEB, with
    // equal dates, is in neither update list.
    EXPECT_TRUE(lists.InternetModulesToUpdate.size() == 1 && lists.InternetModulesToUpdate[0].startsWith("ASV"));
    EXPECT_EQ(lists.NewModules, QStringList{"<YoungsLiteral>  YLT - Young's Literal Translation 1898 text"});
    // The line numbers count from 0 in the given list, so YLT, the fourth line, is 3.
    EXPECT_EQ(lists.NewModulesLine, QList<int>{3});
    EXPECT_EQ(lists.Installed.size(), 5);
    // The modules were added as KJV, ASV, WEB, AnaGrkEng, Darby, so the order has to come from
    // sorting.
    EXPECT_TRUE(std::is_sorted(lists.Installed.begin(), lists.Installed.end()));
    EXPECT_TRUE(lists.UnusedBibleCtlModules.isEmpty()); // developer mode only

    // Lines without an address take the one above, the first the default.
    EXPECT_EQ(lists.ModuleList[0], "\"KJV\" 2024/06/01 \"King James Version\" \"Authorised 1769 text\" "
                                   "\"https://modules.example.org/get/\"");
    // WEB's quoted but empty address counts as none, so it takes the mirror from ASV's line, and
    // YLT below takes it too.
    EXPECT_TRUE(lists.ModuleList[2].endsWith("\"https://mirror.example.org/\""));
    EXPECT_TRUE(lists.ModuleList[3].startsWith("\"YLT YoungsLiteral\" 2023/01/01"));
    // The file name is the second name of the quoted pair in lower case, not the abbreviation YLT.
    EXPECT_EQ(ModStat::DownloadAddress(lists.ModuleList[3]), "https://mirror.example.org/youngsliteral.801");
}

TEST_F(ModStatTest, DeveloperModeAlsoListsModulesOnNoListAndWritesModulesLst)
{
    KyvTypes::DeveloperMarkerFlg = true;
    Installed("KJV", VSN, "King James Version", "2024/05/01", KyvTypes::SDPath);
    Installed("Darby", VSN, "Darby Translation", "2020/01/01", root_ + "/Elsewhere/");
    // Weymouth is on the list with the same date, so it is neither unused nor due for an update;
    // that leaves Darby alone as unused.
    Installed("Weymouth", NTS, "Weymouth New Testament", "2020/01/01", root_ + "/Elsewhere/");
    const ModStat::TLists lists =
        ModStat::BuildLists({"KJV 2024/04/01 \"King James Version\" \"text\"", "Weymouth 2020/01/01 \"W\" \"d\""},
                            true);
    EXPECT_EQ(lists.InternetModulesToUpdate.size(), 1);
    ASSERT_EQ(lists.UnusedBibleCtlModules.size(), 1);
    EXPECT_TRUE(lists.UnusedBibleCtlModules[0].startsWith("Darby Darby Translation "));

    QFile::remove(KyvTypes::SDPath + "Internet.Lst");
    EXPECT_FALSE(ModStat::IsModuleListFile());
    // The listed date is now later than the installed 2024/05/01, so KJV moves from
    // InternetModulesToUpdate to ToUpdate.
    PutList(KyvTypes::SDPath + "Internet.Lst", "KJV 2024/06/01 \"King James Version\" \"text\"\r\n");
    EXPECT_TRUE(ModStat::IsModuleListFile());
    const ModStat::TLists loaded = ModStat::LoadForm(true);
    EXPECT_EQ(loaded.ToUpdate.size(), 1);
    const QByteArray written = KyvTest::ReadAll(KyvTypes::UDPath + "Modules.Lst");
    EXPECT_TRUE(written.startsWith("*** ModulesToUpdate\r\nKJV - King James Version")) << written.toStdString();
    // This list has no line for Weymouth either, so the check fixes just the first entry under the
    // heading.
    EXPECT_TRUE(written.contains("*** UnusedBibleCtlModules\r\nDarby"));
}

TEST_F(ModStatTest, ExcludedModulesAreNeverOffered)
{
    ini_["ModuleListExcluded"] = "Geneva";
    // The setting names Geneva alone, so this exclusion is built in. Both kinds ignore case.
    EXPECT_TRUE(ModStat::IsExcludedModule("anagrkeng"));
    EXPECT_TRUE(ModStat::IsExcludedModule("GENEVA"));
    EXPECT_FALSE(ModStat::IsExcludedModule("KJV"));
    // An installed module must stay out of the updates and the missing Geneva out of the new
    // modules, so both routes are covered.
    Installed("AnaHebEng", NTS, "Analytical Hebrew", "2020/01/01", KyvTypes::SDPath);
    const ModStat::TLists lists = ModStat::BuildLists(
        {"AnaHebEng 2025/01/01 \"Analytical Hebrew\" \"x\"", "Geneva 2025/01/01 \"Geneva Bible\" \"x\""}, false);
    EXPECT_TRUE(lists.ToUpdate.isEmpty());
    EXPECT_TRUE(lists.NewModules.isEmpty());
}

TEST_F(ModStatTest, OnlyHttpsAddressesOnTheConfiguredHostOpen)
{
    ini_["ModuleListHost"] = "modules.example.org";
    // The refused rows vary the scheme, the host, a user name before the right host, and a host
    // that merely begins with the configured name. The host must therefore match as a whole.
    struct Case {
        const char *address;
        bool opens;
    } cases[] = {
        {"https://modules.example.org/get/", true},   {"http://modules.example.org/get/", false},
        {"https://evil.example.net/get/", false},     {"file:///tmp/", false},
        {"https://user@modules.example.org/", false}, {"https://modules.example.org.evil.net/", false},
    };
    for (const Case &c : cases) {
        opened_.clear();
        const QString line = ModStat::NormalisedLine({"KJV", "KjvSetup", "2024/06/01", "King James", "text", c.address});
        EXPECT_EQ(ModStat::StartDownload(line), c.opens) << c.address;
        // Counting the calls shows that a refused address never got as far as the opener, which
        // the return value alone would not prove.
        EXPECT_EQ(opened_.size(), c.opens ? 1 : 0) << c.address;
    }
    opened_.clear();
    // Empty title and text must keep their places in the line, or the address would be read from
    // the wrong field.
    ModStat::StartDownload(ModStat::NormalisedLine({"KJV", "KjvSetup", "2024/06/01", "", "", "https://modules.example.org/get/"}));
    EXPECT_EQ(opened_, QStringList{"https://modules.example.org/get/kjvsetup.801"});

    // Without a configured host nothing opens at all.
    ini_.remove("ModuleListHost");
    opened_.clear();
    EXPECT_FALSE(ModStat::StartDownload(ModStat::NormalisedLine({"KJV", "KJV", "2024/06/01", "", "", "https://modules.example.org/"})));
    EXPECT_TRUE(opened_.isEmpty());
}
