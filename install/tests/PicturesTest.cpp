// The picture organiser on real files with set times: the name rules, the
// year folders, duplicates, renames and the "Delete" parameter.
#include "compiler/SysToolActions.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "install/ExecCommand.h"
#include "install/InstallServices.h"
#include "install/Pictures.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A tool runner whose log the tests read, the current one while it lives.
class TPictureRunner {
public:
    // The data folder is set before the runner is made, so the runner finds the scratch folder in
    // place from the start. SystemTools only points at the runner; the unique_ptr owns it.
    explicit TPictureRunner(const QString &name) : folder(KyvTest::ScratchDir(name))
    {
        BuildServices::SetUserDataFolder(folder);
        runner = std::make_unique<TSystemTools>();
        SystemTools = runner.get();
    }
    ~TPictureRunner() { runner.reset(); }
    QStringList logLines() const
    {
        QStringList out;
        // Cuts off the nine characters that stand before the message in each log line, so tests
        // can compare whole messages.
        for (const QString &line : runner->SystemLog)
            out << line.mid(9);
        return out;
    }
    QString folder;
    std::unique_ptr<TSystemTools> runner;
};

// A fixed time in UTC keeps the expected names independent of the clock and time zone of the
// machine.
const QDateTime BaseTime(QDate(2024, 5, 17), QTime(13, 45, 2), Qt::UTC);

// "20240517_134502 GMT" moved on by Minutes.
QString Stamp(int minutes)
{
    // Stamp(1) is "20240517_134602 GMT", one minute after 13:45:02.
    return BaseTime.addSecs(60 * minutes).toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(" GMT");
}

// Each test fills a camera folder with Put, calls Run and looks at the album. The log is opened in
// SetUp, before the organiser can write to it.
class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<TPictureRunner>("pictures");
        source = scratch->folder + "/camera/";
        target = scratch->folder + "/album/";
        ASSERT_TRUE(QDir().mkpath(source));
        scratch->runner->SysLogOpen();
    }
    void TearDown() override
    {
        Services::ResetAll();
        scratch.reset();
    }
    // A file of Bytes whose last-write time is the base time + Minutes.
    QString Put(const QString &path, const QByteArray &bytes, int minutes)
    {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(KyvTest::WriteAll(path, bytes));
        // The time is set after the content, because writing would change it again. ReadWrite
        // keeps the bytes, whereas opening with WriteOnly alone would empty the file.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(BaseTime.addSecs(60 * minutes), QFileDevice::FileModificationTime));
        return path;
    }
    // Lists only files one folder down, as "2024/name". Pictures.Log lies in the album itself and
    // so does not disturb the comparisons.
    QStringList TargetFiles() const
    {
        QStringList names;
        QDir root(target);
        for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &name : QDir(target + folder).entryList(QDir::Files))
                names << folder + u'/' + name;
        names.sort();
        return names;
    }
    Pictures::TCounters Run(const QString &parameters = QString())
    {
        Pictures::TCounters counters;
        Pictures::OrganizePictures(source, target, parameters, &counters);
        return counters;
    }

    std::unique_ptr<TPictureRunner> scratch;
    QString source, target;
};

TEST_F(PicturesTest, EachNamingRuleGivesItsTargetName)
{
    // Gives the personal prefixes as one text, separated by a semicolon and a blank. Other keys
    // get an empty answer.
    Services::ShellQueries.IniRegistryRead.Set(
        [](const QString &key) { return key == "PicturePersonalPrefixes" ? QStringLiteral("Miriam; Tobias") : QString(); });
    const struct {
        const char *name;
        QString expected;
    } cases[] = {
        {"DSC01234-x.JPG", "2024/" + Stamp(1) + "-x.jpg"},
        {"CSC_0042.jpg", "2024/" + Stamp(2) + ".jpg"},
        {"PANO_20230101_101010-s.jpg", "2023/20230101_101010-s.jpg"},
        {"Picture 5.jpg", "2024/" + Stamp(4) + ".jpg"},
        {"Project1.png", "2024/" + Stamp(5) + ".png"},
        {"Miriam_at_the_lake.jpg", "2024/" + Stamp(6) + ".jpg"},
        {"IMAGE_0001.tif", "2024/" + Stamp(7) + ".tif"},
        {"IMG1234.jpg", "2024/" + Stamp(8) + ".jpg"},
        {"IMG_20220304_050607.jpg", "2022/20220304_050607.jpg"},
        {"AB12CD34.bmp", "2024/" + Stamp(10) + ".bmp"},
        {"Page 12.jpg", "2024/" + Stamp(11) + ".jpg"},
        {"12345 beach.jpg", "2024/" + Stamp(12) + " beach.jpg"},
        {"123456 lake.jpg", "2024/" + Stamp(13) + " lake.jpg"},
        {"1234567 hill.mp4", "2024/" + Stamp(14) + " hill.mp4"},
        {"holiday.jpg", "Unknown/" + Stamp(15) + "-holiday.jpg"},
        {"DSC0016.jpeg", "2024/" + Stamp(16) + ".jpg"},
        {"Sam's dog.TIFF", "Unknown/" + Stamp(17) + QString::fromUtf8("-Sam\u2019s dog.tiff")},
        {"20210909_090909 GMT-birthday.JPG", "2021/20210909_090909 GMT-birthday.jpg"},
    };
    int minutes = 1;
    for (const auto &c : cases) {
        // The name and number make the bytes of each file different, so none is taken for a
        // duplicate of another.
        Put(source + c.name, QByteArray(c.name) + QByteArray::number(minutes), minutes);
        ++minutes;
    }
    Put(source + "notes.txt", "not a picture", 0);

    const Pictures::TCounters counters = Run();
    QStringList expected;
    for (const auto &c : cases)
        expected << c.expected;
    expected.sort();
    EXPECT_EQ(TargetFiles(), expected);
    EXPECT_EQ(counters.Copied, int(std::size(cases)));
    EXPECT_EQ(counters.Errors, 0);
    EXPECT_TRUE(QFileInfo::exists(source + "notes.txt"));

    // The log holds one sorted copy line per picture.
    TStringList log;
    ASSERT_TRUE(StrngLst::LoadFromFileExtended(log, target + "Pictures.Log"));
    const QStringList lines = log.ToQStringList();
    ASSERT_EQ(lines.size(), int(std::size(cases)));
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1].compare(lines[i], Qt::CaseInsensitive), 0) << i;
    EXPECT_TRUE(lines.contains("Copy \"" + source + "DSC01234-x.JPG\" \"" + target + "2024/" + Stamp(1) + "-x.jpg\""));

    const QStringList runLog = scratch->logLines();
    // The two totals of 18 are the number of rows above and have to follow when a row is added or
    // removed.
    for (const char *line : {"Pictures Copied: 18", "Pictures Renamed: 0", "Pictures Duplicates Not Copied: 0",
                             "Files that are not Pictures and ignored: 1", "Pictures Deleted: 0",
                             "Pictures Processing Errors: 0", "Total Pictures Processed: 18"})
        EXPECT_TRUE(runLog.contains(line)) << line << "\n" << runLog.join("\n").toStdString();
}

TEST_F(PicturesTest, WithoutAPersonalPrefixSettingTheNameIsUnknown)
{
    Put(source + "Miriam_at_the_lake.jpg", "lake", 3);
    Run();
    EXPECT_EQ(TargetFiles(), QStringList({"Unknown/" + Stamp(3) + "-Miriam_at_the_lake.jpg"}));
}

TEST_F(PicturesTest, UnknownFolderGoesWhenEveryNameWasKnown)
{
    Put(source + "DSC0001.JPG", "one", 1);
    Run();
    // Unknown is removed when it stayed empty, but the Duplicates folder is kept even with nothing
    // in it.
    EXPECT_FALSE(QFileInfo::exists(target + "Unknown"));
    EXPECT_TRUE(QFileInfo::exists(target + "Duplicates"));
}

TEST_F(PicturesTest, SecondRunCopiesNothing)
{
    Put(source + "DSC0001.JPG", "one", 1);
    // Lies in a subfolder, so the count of three also shows that the source is searched below its
    // top level.
    Put(source + "trip/PANO_20230101_101010-s.jpg", "pano", 2);
    Put(source + "holiday.jpg", "holiday", 3);
    EXPECT_EQ(Run().Copied, 3);
    const QStringList first = TargetFiles();
    const Pictures::TCounters again = Run();
    EXPECT_EQ(again.Copied, 0);
    // The sources are still there, and each is recognised by the copy the first run made.
    EXPECT_EQ(again.Duplicates, 3);
    EXPECT_EQ(TargetFiles(), first);
}

TEST_F(PicturesTest, DifferentPicturesOfOneNameAreNumberedInDuplicates)
{
    const QString name = Stamp(1) + ".jpg";
    Put(source + "DSC0001.JPG", "first", 1);
    Run();
    // Each picture has the same name and time but other bytes. The first is in 2024, the second
    // takes the plain name in Duplicates, and the next two get -1 and -2.
    for (const char *other : {"second", "third picture", "the fourth picture"}) {
        QFile::remove(source + "DSC0001.JPG");
        Put(source + "DSC0001.JPG", other, 1);
        Run();
    }
    QStringList expected = {"2024/" + name, "Duplicates/" + name, "Duplicates/" + Stamp(1) + "-1.jpg",
                            "Duplicates/" + Stamp(1) + "-2.jpg"};
    expected.sort();
    EXPECT_EQ(TargetFiles().join("\n").toStdString(), expected.join("\n").toStdString());
    EXPECT_EQ(KyvTest::ReadAll(target + "Duplicates/" + Stamp(1) + "-2.jpg"), "the fourth picture");
    // The same picture again finds its copy among the duplicates: no new name.
    Run();
    EXPECT_EQ(TargetFiles().size(), 4);
}

TEST_F(PicturesTest, DescriptiveCopyRenamesThePlainStampFile)
{
    Put(source + "20240517_134502.jpg", "beach", 0);
    Run();
    ASSERT_EQ(TargetFiles(), QStringList({"2024/20240517_134502.jpg"}));
    QFile::remove(source + "20240517_134502.jpg");
    // The same bytes now come with a description in the name. The album's file with the bare stamp
    // is renamed to match, so the picture is neither copied twice nor left without its
    // description.
    Put(source + "20240517_134502-beach.jpg", "beach", 0);
    const Pictures::TCounters counters = Run();
    EXPECT_EQ(counters.Renamed, 1);
    EXPECT_EQ(counters.Copied, 0);
    EXPECT_EQ(TargetFiles(), QStringList({"2024/20240517_134502-beach.jpg"}));
    // The directory backup's copy asks the same question.
    EXPECT_FALSE(Pictures::IsRenamePicture(source + "20240517_134502-beach.jpg",
                                           target + "2024/20240517_134502-beach.jpg"));
}

// "Delete" removes a source only when the target holds its bytes.
TEST_F(PicturesTest, DeleteRemovesOnlySourcesWhoseCopyIsThere)
{
    const QString copied = Put(source + "DSC0001.JPG", "copied", 1);
    const QString already = Put(source + "DSC0002.JPG", "already there", 2);
    const QString prefixOnly = Put(source + "DSC0003.JPG", "prefix only", 3);
    const QString text = Put(source + "list.txt", "text", 4);
    Put(target + "2024/" + Stamp(2) + ".jpg", "already there", 2);
    // Shares only the stamp at the start of its name with DSC0003.JPG. That is enough to count as
    // a duplicate and skip the copy, but the bytes differ, so the source must not be deleted.
    // Hence two duplicates, and two deletions: the copied file and the one already there.
    Put(target + "2024/" + Stamp(3) + "-other.jpg", "some other picture", 3);

    const Pictures::TCounters counters = Run("Delete");
    EXPECT_EQ(counters.Copied, 1);
    EXPECT_EQ(counters.Duplicates, 2);
    EXPECT_EQ(counters.Deleted, 2);
    EXPECT_EQ(counters.Errors, 0);
    EXPECT_FALSE(QFileInfo::exists(copied));
    EXPECT_FALSE(QFileInfo::exists(already));
    EXPECT_TRUE(QFileInfo::exists(prefixOnly)) << "no copy of it was made";
    EXPECT_TRUE(QFileInfo::exists(text));
    EXPECT_EQ(KyvTest::ReadAll(target + "2024/" + Stamp(1) + ".jpg"), "copied");
}

TEST_F(PicturesTest, NameHelpers)
{
    EXPECT_TRUE(Pictures::IsStandardTimeStamp("20240517_134502 GMT.jpg"));
    // Has as many digits as a stamp, but the underscore comes after seven of them instead of
    // eight.
    EXPECT_FALSE(Pictures::IsStandardTimeStamp("2024051_1345021.jpg"));
    EXPECT_EQ(Pictures::StandardFileName("20240517_134502 GMT.jpg"), "20240517_134502.jpg");
    EXPECT_EQ(Pictures::StandardFileName("20240517_134502.jpg"), "20240517_134502.jpg");
    EXPECT_EQ(Pictures::YearOfPicture("20240517_134502.jpg"), "2024");
    EXPECT_EQ(Pictures::YearOfPicture("beach.jpg"), "Unknown");
    EXPECT_EQ(Pictures::NewAndroidImageFileName("img_20240517_134502.jpg"), "20240517_134502.jpg");
    // A file that does not exist has no time to read, and the fixed NoTimeStamp text stands in for
    // it.
    EXPECT_EQ(Pictures::CreateStandardTimeStamp(source + "missing.jpg"), Pictures::NoTimeStamp);
    QString name = "DSC0001.JPG";
    // The name is rewritten in place. The extension keeps its capitals here, so the change to
    // small letters seen in the album is made in another step.
    EXPECT_TRUE(Pictures::ProcessFileName(QString(), name));
    EXPECT_EQ(name, Pictures::NoTimeStamp + ".JPG");
}

TEST_F(PicturesTest, TargetFolderThatCannotBeMadeStopsTheRun)
{
    Put(source + "DSC0001.JPG", "one", 1);
    // A plain file stands where a parent folder of the album is needed, so making the folder fails
    // whatever the user's rights are.
    Put(scratch->folder + "/blocked", "a file, not a folder", 0);
    target = scratch->folder + "/blocked/album/";
    Run();
    EXPECT_TRUE(scratch->logLines().join("\n").contains("Unable to make directory: "));
    EXPECT_TRUE(QFileInfo::exists(source + "DSC0001.JPG"));
}

// Runs without the fixture, so it has to clear the global services and the builders itself;
// otherwise they would stay installed for later tests.
TEST(PicturesInstall, InstalledAsTool)
{
    Installer::InstallServices();
    EXPECT_TRUE(SysTool::HasBuilder(TProgram::pgOrganizePictures));
    Services::ResetAll();
    SysTool::ResetBuilders();
}

} // namespace
