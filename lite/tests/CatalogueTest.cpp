// The module catalogue on scratch data folders: the scan, "KYVLite.Ini",
// look-ups and handles, databases opened on first use; and the first-start
// deployment of packages made by a writer of this file.
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using DbConfiguration::TDBConfiguration;
using LiteTest::ReaderTest;

// The control record of a text note set. The scan takes the set's title and module code from it,
// so these are what the tests expect to see in the catalogue lines.
QByteArray ControlFile(const QString &abbreviation, const QString &title, const QString &code)
{
    return QStringLiteral("ModuleAbr=%1\r\nTitle=%2\r\nNoteType=ntNTS\r\nRadix=50\r\nModuleCode=%3\r\n")
        .arg(abbreviation, title, code)
        .toLatin1();
}

class CatalogueTest : public ReaderTest {
protected:
    // The base fixture goes first. The data folder must exist before a helper adds modules to it
    // or a catalogue scans it.
    void SetUp() override
    {
        ReaderTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
    }

    // Each compiled module is a copy of the same fixture, so all have the title "Marks" and differ
    // only by folder name, which becomes the abbreviation. An ASSERT here leaves the helper only;
    // the test itself goes on.
    void AddCompiled(const QString &name)
    {
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + name));
    }
    void AddTextSet(const QString &name, const QString &title, const QString &code = QStringLiteral("Notes"))
    {
        // A text set lives in a folder with "00" after its name, but the catalogue lists it
        // without that suffix, as Bare gives it.
        ASSERT_TRUE(QDir().mkpath(DataFolder() + name + "00"));
        ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + name + "00/v03000", ControlFile(name, title, code)));
    }
    QStringList IniLines() const
    {
        QStringList lines;
        IOLib::LoadFromFile(lines, DataFolder() + "KYVLite.Ini");
        return lines;
    }
    // The folder as the catalogue lines carry it, with no separator at the end. An open database's
    // Path has one more "/".
    QString Bare(const QString &name) const { return QDir::cleanPath(DataFolder() + name); }
};

TEST_F(CatalogueTest, TheScanCataloguesCompiledModulesAndTextSets)
{
    AddCompiled("abc");
    AddTextSet("def", "Notes on the Bible");
    // A folder with neither a version record nor a control file: it must not be catalogued.
    ASSERT_TRUE(QDir().mkpath(DataFolder() + "ghi"));
    AddTextSet("_Themes", "Themes", "Themes");
    {
        TDBConfiguration catalogue;
        // The catalogue makes itself the current one when built and withdraws when destroyed,
        // which is why it lives in a block of its own.
        EXPECT_EQ(DbConfiguration::Current(), &catalogue);
        EXPECT_EQ(catalogue.ModulesExternal, (QStringList{"_Themes", "abc", "def"}));
        // The fields are a leading "1", abbreviation, module code, title, folder and format. A
        // title with blanks is quoted so that the line splits again into the same fields.
        EXPECT_EQ(IniLines(), (QStringList{"1 _Themes Themes Themes " + Bare("_Themes") + " Text",
                                           "1 abc Bible Marks " + Bare("abc") + " Binary",
                                           "1 def Notes \"Notes on the Bible\" " + Bare("def") + " Text"}));
        // Names are found whatever their case. The getters below answer for the module found last,
        // so the order of these calls matters.
        ASSERT_TRUE(catalogue.FindModuleAbr("DEF"));
        EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("def"));
        EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("Notes on the Bible"));
        EXPECT_EQ(catalogue.GetModulePath(), Bare("def"));
        EXPECT_FALSE(catalogue.GetModuleBinary());
        EXPECT_EQ(catalogue.GetModuleCode(), DBVersion::StringToModuleCode("Notes"));
        EXPECT_FALSE(catalogue.FindModuleAbr("ghi"));
        EXPECT_EQ(catalogue.BibleIniIndex, -1);
        EXPECT_EQ(catalogue.GetModuleTitles(),
                  (QStringList{"_Themes - Themes", "abc - Marks", "def - Notes on the Bible"}));
        // Building the catalogue also makes the Bookmarks folder.
        EXPECT_TRUE(QDir(DataFolder() + "Bookmarks").exists());
    }
    EXPECT_EQ(DbConfiguration::Current(), nullptr);
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());

    // The next start: a removed folder is gone, a new one sorted in; lines of
    // the last start are found again, never catalogued twice.
    QDir(DataFolder() + "abc").removeRecursively();
    // The capital shows how names are sorted: by character code "B" (0x42) would come before "_"
    // (0x5F), but the expected order puts "_Themes" first, as it does for "b" (0x62).
    AddCompiled("Bcd");
    TDBConfiguration again;
    EXPECT_EQ(again.ModulesExternal, (QStringList{"_Themes", "Bcd", "def"}));
    // Three lines, not five: "_Themes" and "def" were already in the file, and the line of the
    // removed "abc" is dropped.
    EXPECT_EQ(IniLines().size(), 3);
    EXPECT_EQ(DbConfiguration::ToStringKyvLiteLog(),
              DataFolder() + "KYVLite.Ini\r\n" + IniLines().join(QStringLiteral("\r\n")));
}

TEST_F(CatalogueTest, AnOlderCatalogueThanTheProgramIsRebuilt)
{
    AddCompiled("abc");
    const QString ini = DataFolder() + "KYVLite.Ini";
    // The title differs from the module's own "Marks", so the title read back tells whether the
    // line was kept or the module read again.
    const QString stale = "1 abc Bible \"An old title\" " + Bare("abc") + " Binary\r\n";
    ASSERT_TRUE(LiteTest::WriteAll(ini, stale.toLatin1()));
    {
        TDBConfiguration catalogue;
        ASSERT_TRUE(catalogue.FindModuleAbr("abc"));
        EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("An old title")) << "a catalogue newer than the program is kept";
    }
    // Written again, so that the second half does not depend on what the first catalogue left in
    // the file.
    ASSERT_TRUE(LiteTest::WriteAll(ini, stale.toLatin1()));
    // The date is set after the write, which would otherwise stamp the file with the present time
    // and make it newer than the program.
    ASSERT_TRUE(IOLib::FileAgeSetDate(ini, QStringLiteral("20000101000000")));
    TDBConfiguration catalogue;
    ASSERT_TRUE(catalogue.FindModuleAbr("abc"));
    EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("Marks"));
}

// A data folder moved or copied elsewhere: each line takes the folder the scan
// found its module in, so the reader never reads the old copy (or nothing);
// a line that lacks fields is read again from the module; a folder whose
// version record is gone is reported.
TEST_F(CatalogueTest, EachLineTakesTheFolderTheScanFoundItsModuleIn)
{
    AddCompiled("abc");
    AddCompiled("bcd");
    AddCompiled("cde");
    AddTextSet("def", "Notes on the Bible");
    // The old copy of the data folder, still there.
    const QString old = LiteTest::ScratchDir(QStringLiteral("old"));
    // Only "abc" has a copy in the old folder. The line of "bcd" points to a folder that does not
    // exist, so both kinds of outdated path are tried.
    ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", old + "/abc"));
    const QString ini = DataFolder() + "KYVLite.Ini";
    // "*" stands for an empty field: the line of "bcd" lacks its code, title and format, which
    // must come from the module. "cde" has no line at all.
    ASSERT_TRUE(LiteTest::WriteAll(ini, ("1 abc Bible Marks " + old + "/abc Binary\r\n"
                                         "1 bcd * * " + old + "/bcd *\r\n"
                                         "1 def Notes \"Notes on the Bible\" " + old + "/def Text\r\n")
                                            .toLatin1()));
    // The folder stays but its version record is gone, so the scan must report the module instead
    // of passing over it like an empty folder.
    ASSERT_TRUE(QFile::remove(DataFolder() + "cde/Version.Dat"));
    {
        TDBConfiguration catalogue;
        EXPECT_EQ(catalogue.ModulesExternal, (QStringList{"abc", "bcd", "def"}));
        EXPECT_EQ(IniLines(), (QStringList{"1 abc Bible Marks " + Bare("abc") + " Binary",
                                           "1 bcd Bible Marks " + Bare("bcd") + " Binary",
                                           "1 def Notes \"Notes on the Bible\" " + Bare("def") + " Text"}));
        // Opening is the real proof: the database must come from the scanned folder although the
        // old copy of "abc" could still be opened.
        ASSERT_NE(catalogue.GetDatabaseForModule("abc"), nullptr);
        EXPECT_EQ(catalogue.GetDatabaseForModule("abc")->Path, Bare("abc") + "/");
    }
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    // A fatal check, because the lines below index the list.
    ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
    // One message: the module left out, and its file.
    EXPECT_TRUE(shown[0].contains("The module cde cannot be read and is left out")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(Bare("cde") + "/Version.Dat")) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains("AddModuleDirectory")) << "no routine list: " << shown[0].toStdString();
}

TEST_F(CatalogueTest, LookupsHandlesAndDatabases)
{
    AddCompiled("abc");
    AddCompiled("Themes");
    AddTextSet("_Mine", "Mine");
    TDBConfiguration catalogue;
    // The order is "_Mine" 0, "abc" 1, "Themes" 2; the indexes and handles below rest on it.
    ASSERT_EQ(catalogue.GetModuleCount(), 3);

    // The other form of a user text module's name, both ways; the caller's text stays.
    const QString withBlank = QStringLiteral("_Themes");
    // The leading "_" is added or dropped when the name as given is not found: "_Themes" finds
    // "Themes" and "Mine" finds "_Mine".
    EXPECT_TRUE(catalogue.FindModuleAbrExt(withBlank));
    EXPECT_EQ(withBlank, QStringLiteral("_Themes"));
    EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("Themes"));
    EXPECT_TRUE(catalogue.FindModuleAbrExt(QStringLiteral("Mine")));
    EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("_Mine"));
    EXPECT_FALSE(catalogue.FindModuleAbrExt(QStringLiteral("xyz")));
    EXPECT_EQ(catalogue.GetModuleIndex("THEMES"), 2);
    EXPECT_EQ(catalogue.GetModuleIndex("nope"), -1);
    // Three modules have the indexes 0 to 2, so 3 is refused and the index stays as it was.
    EXPECT_FALSE(catalogue.SetBibleIniIndex(3));
    EXPECT_EQ(catalogue.BibleIniIndex, -1);

    // Opened on first use and kept; the handle is count x 1000 + index.
    EXPECT_EQ(DB::DatabaseCount(), 0);
    TDataBase *abc = catalogue.GetDatabaseForModule("ABC");
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(catalogue.GetDatabaseForModule("abc"), abc);
    EXPECT_EQ(DB::DatabaseCount(), 1);
    // Three modules and index 1: 3 x 1000 + 1 = 3001.
    EXPECT_EQ(abc->FDBHandle, 3001);
    EXPECT_EQ(catalogue.DatabaseForHandle(3001), abc);
    // Index 0 is the text set "_Mine". A look-up by handle also opens a database not yet in use.
    TDataBase *text = catalogue.DatabaseForHandle(3000);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->Version.IsModuleBinary());
    EXPECT_TRUE(catalogue.IsValidDatabaseClass(text));
    TDataBase *stranger = nullptr;
    {
        // This database is in the reader's list from its construction, yet the catalogue did not
        // open it. The check must say no and clear the caller's pointer. The block ends its life
        // before databases are counted again.
        TDataBase other;
        stranger = &other;
        EXPECT_FALSE(catalogue.IsValidDatabaseClass(stranger));
        EXPECT_EQ(stranger, nullptr);
    }

    // A handle of a catalogue of another size.
    try {
        // 4001 would be index 1 of a catalogue of four modules. The count in the handle exposes it
        // as belonging to another catalogue, though index 1 exists here; the error is shown and
        // thrown.
        catalogue.DatabaseForHandle(4001);
        ADD_FAILURE() << "no error";
    } catch (const SystemError &) {
    }
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).last().contains("DatabaseForHandle: Invalid Handle :"));

    // A module that is not there is reported and gives none.
    EXPECT_EQ(catalogue.GetDatabaseForModule("missing"), nullptr);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).last().contains("GetDatabaseForModule: not found"));

    // A database closed elsewhere is no longer the catalogue's.
    DB::DatabaseClose(abc);
    // Closing has cleared abc, so the module is looked up by name again. The catalogue must then
    // give null, not its old pointer.
    ASSERT_TRUE(catalogue.FindModuleAbr("abc"));
    EXPECT_EQ(catalogue.GetModuleDatabase(), nullptr);
    // This closes the text database still open and empties the catalogue as well, so later
    // look-ups find nothing.
    catalogue.CloseAllOpenDatabases();
    EXPECT_EQ(DB::DatabaseCount(), 0);
    EXPECT_EQ(catalogue.GetModuleCount(), 0);
    EXPECT_FALSE(catalogue.FindModuleAbr("abc")) << "an empty catalogue finds nothing";
}

TEST_F(CatalogueTest, FirstModulesMapModulesAndMissingBaseModules)
{
    AddCompiled("abc");
    // The same fixture as "abc" under another name, so the map test further down can only be
    // answered from the name.
    AddCompiled("mapBible");
    AddTextSet("com", "Commentary");
    TDBConfiguration catalogue;
    QString found;
    EXPECT_TRUE(catalogue.FindFirstModule({DBVersion::StringToModuleCode("Notes")}, found));
    EXPECT_EQ(found, QStringLiteral("com"));
    // When nothing fits, the result text is cleared, so the "com" of the call before does not
    // linger.
    EXPECT_FALSE(catalogue.FindFirstModule({DBVersion::StringToModuleCode("Greek")}, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << "a missing lexicon is not reported";
    EXPECT_EQ(catalogue.GetDatabaseForSystemXrefs(), nullptr);
    // Said in an information box: no cross references is a state, not a fault.
    ASSERT_EQ((**dialogs_).Shown().size(), 1);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).value(0).startsWith(QStringLiteral("Unable to find Module Code Xrefs")));
    EXPECT_EQ((**dialogs_).Shown().first().Type, Platform::TDialogType::Information);
    EXPECT_TRUE(catalogue.IsSystemMapModule("MAPBIBLE"));
    EXPECT_FALSE(catalogue.IsSystemMapModule("abc"));
    EXPECT_FALSE(catalogue.IsDictionary("abc"));

    EXPECT_TRUE(DbConfiguration::VerifyModulesInConfiguration("FormCreate", {"ABC", "com"}));
    // "abc" is present and left out of the message; the missing names are listed in the order
    // given.
    EXPECT_FALSE(DbConfiguration::VerifyModulesInConfiguration("FormCreate", {"KJV", "abc", "KYVDct"}));
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).last().startsWith(
        QStringLiteral("DBConfiguration.VerifyModulesInConfiguration Missing Modules: KJV KYVDct <FormCreate>")));
}

TEST_F(CatalogueTest, AnEmptyDataFolderIsReported)
{
    // With no modules the catalogue is still built and can be asked; it reports once and does not
    // throw.
    TDBConfiguration catalogue;
    EXPECT_EQ(catalogue.GetModuleCount(), 0);
    EXPECT_FALSE(catalogue.FindModuleAbr("abc"));
    ASSERT_EQ((**dialogs_).Shown().size(), 1);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).first().startsWith(
        "DbConfiguration.ProcessDirectories: No Modules in configuration"));
}

// These functions work on text alone, so no fixture or data folder is needed.
TEST(CatalogueLineTest, FieldsAndControlFolders)
{
    // An empty field is written as "*" and one with a blank is quoted. Without the "*" the fields
    // after it would move up by one when the line is split.
    EXPECT_EQ(DbConfiguration::JoinIniLine({"1", "abc", "Bible", "", "/a b/abc", "Binary"}),
              QStringLiteral("1 abc Bible * \"/a b/abc\" Binary"));
    EXPECT_EQ(DbConfiguration::SplitIniLine("1 abc Bible * \"/a b/abc\" Binary"),
              (QStringList{"1", "abc", "Bible", "", "/a b/abc", "Binary"}));
    // A short line is filled up to six fields, so callers can index each field without checking
    // the count.
    EXPECT_EQ(DbConfiguration::SplitIniLine("1 abc"), (QStringList{"1", "abc", "", "", "", ""}));
    EXPECT_EQ(DbConfiguration::AddControlDirectorySuffix("/d/KYVDct"), QStringLiteral("/d/KYVDct00"));
    // The suffix is not added twice, and a separator at the end is dropped first.
    EXPECT_EQ(DbConfiguration::AddControlDirectorySuffix("/d/KYVDct00/"), QStringLiteral("/d/KYVDct00"));
    EXPECT_EQ(DbConfiguration::DeleteControlDirectory("/d/abc00"), QStringLiteral("/d/abc"));
    EXPECT_EQ(DbConfiguration::DeleteControlDirectory("/d/abc"), QStringLiteral("/d/abc"));
    EXPECT_TRUE(DbConfiguration::IsControlDirectory("/d/abc00/"));
    // One zero is not enough: the folder name must end in "00".
    EXPECT_FALSE(DbConfiguration::IsControlDirectory("/d/abc0"));
}

// ---- deployment

struct TPackedFile {
    QString path; // "*" separates folders
    QByteArray bytes;
    QString stamp;
};

// Deploy.Dat: a 32-bit header length, the header in UTF-16LE (one line per
// file: path, size, stamp), then the files' bytes one after another.
// HeaderExtra is added to the header length, SizeExtra to every size.
QByteArray Package(const QList<TPackedFile> &files, int headerExtra = 0, int sizeExtra = 0)
{
    QStringList lines;
    QByteArray data;
    for (const TPackedFile &file : files) {
        // A path with a blank is quoted, as in the catalogue lines, because blanks separate the
        // three fields.
        const QString path = file.path.contains(' ') ? '"' + file.path + '"' : file.path;
        lines << path + ' ' + QString::number(file.bytes.size() + sizeExtra) + ' ' + file.stamp;
        data += file.bytes;
    }
    const QString header = lines.join(QStringLiteral("\r\n"));
    QByteArray out;
    // The length counts bytes, two for each UTF-16 unit. The single line "a.txt 1 20240301120000"
    // has 22 characters, so n is 44 and the package begins 2C 00 00 00.
    const qint32 n = qint32(header.size() * 2 + headerExtra);
    for (int i = 0; i < 4; ++i)
        out += char((n >> (8 * i)) & 0xFF);
    for (QChar c : header)
        out += char(c.unicode() & 0xFF), out += char(c.unicode() >> 8);
    return out + data;
}

// Repeatable filler: the same seed gives the same bytes, and seeds 1 and 2 give different contents
// of one size. The unsigned arithmetic wraps round by rule, and the top byte is taken because the
// low bits of such a generator repeat soonest.
QByteArray Bytes(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (char &b : bytes) {
        x = x * 1103515245u + 12345u;
        b = char(x >> 24);
    }
    return bytes;
}

class DeployTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A failed ASSERT in the base set-up only returns from that function, so it has to be
        // asked for here.
        if (HasFatalFailure())
            return;
        resource_ = LiteTest::ScratchDir(QStringLiteral("program")) + "/";
        // Deploy answers whether a message file is in place, so most tests start with one;
        // MessageFiles removes it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMsgs.Eng"));
    }
    void WritePackage(const QByteArray &bytes, const QString &time = QStringLiteral("20240501103000"))
    {
        ASSERT_TRUE(LiteTest::WriteAll(resource_ + "Deploy.Dat", bytes));
        // The package's file time decides whether it is due, so it is set after the write and
        // tests move it on to have a package taken.
        ASSERT_TRUE(IOLib::FileAgeSetDate(resource_ + "Deploy.Dat", time));
    }
    bool Deploy() { return DbConfiguration::DeployFilesExecute(resource_); }
    QStringList DataFiles() const
    {
        QStringList files;
        const QDir root(DataFolder());
        // Names at the top level only, enough to show a new folder or file. The log is left out
        // because a refused package may still write to it.
        for (const QFileInfo &info : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (info.fileName() != "KYVLite.Log")
                files << info.fileName();
        return files;
    }
    QDateTime TimeOf(const QString &relative) const
    {
        return QFileInfo(DataFolder() + relative).lastModified();
    }
    // Read as local time, the same as the file times it is compared with.
    static QDateTime Stamp(const QString &stamp) { return QDateTime::fromString(stamp, "yyyyMMddHHmmss"); }

    QString resource_;
};

TEST_F(DeployTest, APackageDeploysOnceAndThenOnlyWhatChanged)
{
    const QByteArray big = Bytes(200 * 1024, 1);
    const QList<TPackedFile> files = {{"KJV*Text.Dat", big, "20240301120000"},
                                      {"KJV*Version.Ext", "version", "20240301120000"},
                                      {"Notes00*v03000", "ModuleAbr=Notes", "20240302083015"}};
    WritePackage(Package(files));
    // A line for a module that is not there; the file must be gone afterwards so that the next
    // catalogue scans the new folders.
    ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "KYVLite.Ini", "1 old Bible * /x Binary\r\n"));

    EXPECT_TRUE(Deploy());
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
    EXPECT_EQ(LiteTest::ReadAll(DataFolder() + "KJV/Text.Dat"), big);
    EXPECT_EQ(TimeOf("KJV/Text.Dat"), Stamp("20240301120000"));
    EXPECT_EQ(LiteTest::ReadAll(DataFolder() + "Notes00/v03000"), QByteArray("ModuleAbr=Notes"));
    EXPECT_EQ(TimeOf("Notes00/v03000"), Stamp("20240302083015"));
    EXPECT_FALSE(QFile::exists(DataFolder() + "KYVLite.Ini")) << "the catalogue is rebuilt after a deployment";
    QStringList update;
    ASSERT_TRUE(IOLib::LoadFromFile(update, DataFolder() + "Deploy.Upd"));
    // The record of the last deployment: the data folder and the package's own time, against which
    // the next start compares.
    EXPECT_EQ(update, QStringList{"\"" + DataFolder() + "\" 2024:05:01-10:30:00"});
    EXPECT_TRUE(Log().contains("Deploy File=" + resource_ + "Deploy.Dat"));

    // The same package again: nothing is due.
    QFile::remove(DataFolder() + "KJV/Version.Ext");
    // The removed file stays missing, which proves that a package of the recorded time is not
    // unpacked at all.
    EXPECT_TRUE(Deploy());
    EXPECT_FALSE(QFile::exists(DataFolder() + "KJV/Version.Ext"));

    // A newer package: a missing file and a file with a newer stamp arrive,
    // files of the same stamp and size stay, and a file newer than its stamp
    // (changed by the user) is kept.
    ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "Notes00/v03000", "ModuleAbr=Mine"));
    QList<TPackedFile> newer = files;
    // New contents of the same size, so only the later stamp can make this file due. The package's
    // time moves on a day as well, or the package would be passed over.
    newer[0].bytes = Bytes(200 * 1024, 2);
    newer[0].stamp = "20240401120000";
    WritePackage(Package(newer), "20240502103000");
    EXPECT_TRUE(Deploy());
    EXPECT_EQ(LiteTest::ReadAll(DataFolder() + "KJV/Text.Dat"), newer[0].bytes);
    EXPECT_EQ(TimeOf("KJV/Text.Dat"), Stamp("20240401120000"));
    EXPECT_EQ(LiteTest::ReadAll(DataFolder() + "KJV/Version.Ext"), QByteArray("version"));
    // The user's file was written just now, long after its stamp of March 2024, so it is kept and
    // the log says so.
    EXPECT_EQ(LiteTest::ReadAll(DataFolder() + "Notes00/v03000"), QByteArray("ModuleAbr=Mine"));
    EXPECT_TRUE(Log().contains("DbConfiguration.DeployFiles: Already Update <" + DataFolder() + "Notes00/v03000>"))
        << Log().toStdString();

    // An older file of the same stamp but another size is replaced.
    ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "KJV/Version.Ext", "changed!"));
    ASSERT_TRUE(IOLib::FileAgeSetDate(DataFolder() + "KJV/Version.Ext", "20240301120000"));
    WritePackage(Package(newer), "20240503103000");
    EXPECT_TRUE(Deploy());
    EXPECT_EQ(LiteTest::ReadAll(DataFolder() + "KJV/Version.Ext"), QByteArray("version"));
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

TEST_F(DeployTest, UnsoundPackagesAreRefusedWithNothingWritten)
{
    // A sound first entry in nearly every case: if files were written as they are checked, its KJV
    // folder would appear before the bad entry is met. The whole package has to be checked first.
    const TPackedFile good{"KJV*Version.Ext", "version", "20240301120000"};
    // A neighbour of the data folder, where the second case's path also leads once its ".." parts
    // are resolved.
    const QString outside = QDir::cleanPath(DataFolder() + "/../evil");
    const struct {
        const char *what;
        QByteArray package;
    } cases[] = {
        {"a path up and out", Package({good, {"..*..*evil", "x", "20240301120000"}})},
        {"a path up inside", Package({good, {"KJV*..*..*evil", "x", "20240301120000"}})},
        {"an absolute path", Package({good, {outside, "x", "20240301120000"}})},
        {"a path from the root by its separator", Package({good, {"*tmp*evil", "x", "20240301120000"}})},
        {"a header longer than the file", Package({good}, 4000)},
        {"sizes past the end", Package({good, {"KJV*Text.Dat", "abc", "20240301120000"}}, 0, 1)},
        {"a size that is no number", Package({good, {"KJV*Text.Dat", "abc", "20240301120000"}}, 0, -1000)},
        {"a stamp that is no date", Package({good, {"KJV*Text.Dat", "abc", "2024130112000"}})},
        {"a header length below zero", QByteArray("\xFF\xFF\xFF\xFF", 4)},
    };
    // The cases share one data folder and one package time. Each is still examined, so a refused
    // package is not recorded as deployed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = DataFiles();
        // Boxes pile up over the cases; only those after this count belong to the present one.
        const qsizetype seen = (**dialogs_).Shown().size();
        WritePackage(c.package);
        EXPECT_TRUE(Deploy()) << "the message file is still there";
        EXPECT_EQ(DataFiles(), before);
        EXPECT_FALSE(QFile::exists(outside));
        const QStringList shown = LiteTest::ShownTexts(**dialogs_).mid(seen);
        // Two messages for each refusal: the reason, then the start-up's own report.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[0].startsWith("DbConfiguration.DeployFiles: Refused Deploy File <" + resource_ + "Deploy.Dat>"))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[1].startsWith("FormCreate: Unable to deploy files: <" + resource_ + "Deploy.Dat>"));
    }
}

TEST_F(DeployTest, MessageFiles)
{
    // No package and no message file.
    QFile::remove(DataFolder() + "KYVMsgs.Eng");
    // False means the program has no message file to run with, here because neither the data
    // folder nor a package supplies one.
    EXPECT_FALSE(Deploy());
    ASSERT_EQ((**dialogs_).Shown().size(), 1);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_)[0].startsWith("FormCreate: Missing deploy file: <" + resource_ +
                                                                "Deploy.Dat>"));

    // A package without one.
    WritePackage(Package({{"a.txt", "a", "20240301120000"}}));
    // The package itself is sound, but after it there is still no message file, so the answer is
    // false with a message of its own.
    EXPECT_FALSE(Deploy());
    ASSERT_EQ((**dialogs_).Shown().size(), 2);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_)[1].startsWith("FormCreate: Missing KYVMsg file in deploy file: <" +
                                                                resource_ + "Deploy.Dat>"));

    // A newer message file beside the program replaces the one in use.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMsgs.Eng"));
    // The copy in use is dated 2020, so the one written next beside the program is the newer.
    ASSERT_TRUE(IOLib::FileAgeSetDate(DataFolder() + "KYVMsgs.Eng", "20200101000000"));
    ASSERT_TRUE(LiteTest::WriteAll(resource_ + "KYVMsgs.Eng", "newer"));
    EXPECT_TRUE(Deploy());
    EXPECT_EQ(LiteTest::ReadAll(DataFolder() + "KYVMsgs.Eng"), QByteArray("newer"));
    // The count stays at two: replacing the message file is done without a box.
    EXPECT_EQ((**dialogs_).Shown().size(), 2);
}

} // namespace
