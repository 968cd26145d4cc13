/*
 * Checks what is read from a file's last write time (its text forms, which of two files is older,
 * and whether a file may be replaced without asking), together with temporary names, tests on file
 * names and the queries about disk space. Files are made in scratch folders and given known times
 * by SetLocalTime, so the expected texts are fixed. Where a function may report or ask, a
 * FastRetries object is set up first, and the test reads the dialogs and log lines from it or
 * queues the answer beforehand.
 */
#include "core/IOLibDrives.h"
#include "core/IOLibFileDates.h"
#include "core/tests/FileTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace IOLib;

namespace {

void SetLocalTime(const QString &path, const QDateTime &local)
{
    // The platform call is given UTC while the tests state local times. Converting here makes the
    // expected texts the same in any time zone.
    ASSERT_TRUE(Platform::SetLastWriteTime(path, local.toUTC()));
}

TEST(IOLibFileDates, FixedTextForms)
{
    const QString dir = KyvTest::ScratchDir("dates");
    const QString path = FileTest::Make(dir, "a.txt", "x");
    SetLocalTime(path, QDateTime(QDate(2024, 9, 5), QTime(14, 3, 9), Qt::LocalTime));
    EXPECT_EQ(FileCreationDate(path), QString("20240905"));
    EXPECT_EQ(FileCreationDateEx(path), QString("20240905140309"));
    EXPECT_EQ(FileCreationDateNoteSetHeaderTimeStamp(path), QString("2024/09/05 14:03"));
    EXPECT_EQ(FileCreationDateString(path), QString("Sep. 5, 2024, 14:03"));
    // June is written in full, where September above is shortened to "Sep." with a full stop.
    SetLocalTime(path, QDateTime(QDate(2024, 6, 5), QTime(14, 3, 9), Qt::LocalTime));
    EXPECT_EQ(FileCreationDateString(path), QString("June 5, 2024, 14:03"));
    // An empty name and an absent file are answered alike. The long form also gives eight zeros,
    // not fourteen, so a caller cannot tell by the length.
    for (const QString &missing : {QString(), dir + "/none"}) {
        EXPECT_EQ(FileCreationDate(missing), QString("00000000"));
        EXPECT_EQ(FileCreationDateEx(missing), QString("00000000"));
        EXPECT_EQ(FileCreationDateString(missing), QString("00000000"));
    }
    // Unlike the functions above, this one gives an empty text for an absent file.
    EXPECT_EQ(FileModifiedDate(dir + "/none", "yyyy"), QString());
    const QDateTime utc = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    ASSERT_TRUE(Platform::SetLastWriteTime(path, utc));
    // This function writes UTC and says so with "GMT". It also turns the dashes of the pattern
    // into slashes, which FormatDateTimeEx does not do below.
    EXPECT_EQ(FileModifiedDate(path, "yyyy-mm-dd hh:nn"), QString("2024/01/02 03:04 GMT"));
}

TEST(IOLibFileDates, FormatDateTimeExAlwaysWritesSlashes)
{
    const QDateTime when(QDate(2023, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(FormatDateTimeEx("yyyy/mm/dd", when), QString("2023/12/31"));
    EXPECT_EQ(FormatDateTimeEx("yyyy-mm-dd", when), QString("2023-12-31"));
    EXPECT_EQ(FormatDateTimeEx("yyyy/mm/dd hh:nn:ss", when), QString("2023/12/31 23:59:58"));
    // "mm" after the hours means minutes, so this gives 59 and not the month 12.
    EXPECT_EQ(FormatDateTimeEx("hh:mm", when), QString("23:59"));
    EXPECT_EQ(FormatDateTimeEx("mmmm d, yyyy", when), QString("December 31, 2023"));
}

TEST(IOLibFileDates, CompareFileAgeByDateAndTime)
{
    FileTest::FastRetries reports;
    const QString dir = KyvTest::ScratchDir("age");
    const QString older = FileTest::Make(dir, "old", "");
    const QString newer = FileTest::Make(dir, "new", "");
    SetLocalTime(older, QDateTime(QDate(2022, 3, 4), QTime(8, 0, 0), Qt::LocalTime));
    SetLocalTime(newer, QDateTime(QDate(2022, 3, 4), QTime(9, 30, 0), Qt::LocalTime));
    // The result is -1 when the first file is older, 1 when it is newer and 0 for equal times.
    EXPECT_EQ(CompareFileAge(older, newer, true), -1);
    EXPECT_EQ(CompareFileAge(newer, older, true), 1);
    EXPECT_EQ(CompareFileAge(older, older, true), 0);
    // Same day, different times: the two answers disagree; the packed time wins.
    EXPECT_EQ(CompareFileAge(older, newer, false), -1);
    // Both dates are logged as 20220304, the same day, while the times 8:00 and 9:30 differ.
    EXPECT_TRUE(FileTest::LoggedContains("IOLib.CompareFileAge Failed Comparing <" + older + "/20220304> with <" +
                                         newer + "/20220304"));
    EXPECT_EQ(CompareFileAgeDeprecated(older, newer), -1);
}

TEST(IOLibFileDates, IsFileReplaceAsksOnlyForAnOlderSource)
{
    FileTest::FastRetries reports;
    const QString dir = KyvTest::ScratchDir("replace");
    const QString source = FileTest::Make(dir, "source", "s");
    const QString target = FileTest::Make(dir, "target", "tt");
    // With no target there is nothing to lose, so the answer is yes without a question.
    EXPECT_TRUE(IsFileReplace("Install", source, dir + "/none"));
    SetLocalTime(source, QDateTime(QDate(2022, 1, 1), QTime(0, 0, 0), Qt::LocalTime));
    SetLocalTime(target, QDateTime(QDate(2021, 1, 1), QTime(0, 0, 0), Qt::LocalTime));
    EXPECT_TRUE(IsFileReplace("Install", source, target));
    EXPECT_TRUE(reports.NothingShown());
    SetLocalTime(target, QDateTime(QDate(2023, 1, 1), QTime(0, 0, 0), Qt::LocalTime));
    // The answer must be queued before the call, because the dialog is answered while
    // IsFileReplace runs.
    reports.dialogs->Queue(Platform::dbCancel);
    EXPECT_FALSE(IsFileReplace("Install", source, target));
    ASSERT_EQ(reports.dialogs->Shown().size(), 1);
    EXPECT_EQ(reports.dialogs->Shown()[0].Caption, QString("Install"));
    // The size of 2 is the content "tt" written above; the date is the one just set.
    EXPECT_TRUE(reports.dialogs->Shown()[0].Text.contains(" <" + target + " (Jan. 1, 2023, 00:00 Size: 2/"));
    reports.dialogs->Queue(Platform::dbOK);
    EXPECT_TRUE(IsFileReplace("Install", source, target));
}

TEST(IOLibFileDates, TemporaryNamesDiffer)
{
    FileTest::FastRetries reports;
    const QString first = GetTempFileName("/some/Bible.Ctl", "test");
    const QString second = GetTempFileName("/some/Bible.Ctl", "test");
    // The same input twice must not give the same name, or two temporary files would collide.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith("Bible.Ctl-"));
    EXPECT_TRUE(first.endsWith(".$$$"));
    // Without a file name the problem is reported, with the caller's name in the text, and a
    // usable name is still returned.
    const QString bare = GetTempFileName("", "Caller.Name");
    EXPECT_TRUE(bare.endsWith(".$$$"));
    EXPECT_TRUE(FileTest::ShownContains(" IOLib.GetTempFileName; Filename is Nul. Caller Caller.Name"));
}

TEST(IOLibFileDates, BackupNamesAndOtherNameTests)
{
    struct Case {
        const char *name;
        bool skip;
    } cases[] = {
        {"THUMBS.DB", true}, {"/a/b/Thumbs.db", true}, {"Picasa.INI", true}, {"ignore.lst", true},
        {"Letters.Lst", true}, {"Notes.BAK", true}, {"x.undo", true},      {"y.$$$", true},
        {"Archive.ZIP", true}, {"a.xxx", true},       {"a.YYY", true},      {"a.zzz", true},
        {"Notes.Txt", false},  {"Thumbs.DBX", false}, {"zip", false},
    };
    // Letter case does not matter, but the match is exact otherwise: "Thumbs.DBX" is no Thumbs.db,
    // and "zip" without a dot has no ending.
    for (const Case &c : cases)
        EXPECT_EQ(IsBackupFileName(c.name), c.skip) << c.name;
    EXPECT_TRUE(IsDVDPath("/media/cd/KYV/Win32/Modules"));
    EXPECT_FALSE(IsDVDPath("/home/kyv/modules"));
    EXPECT_TRUE(IsWindowsPrinter("prn"));
    EXPECT_FALSE(IsWindowsPrinter("prn.txt"));
}

TEST(IOLibDrives, SpaceAndClusters)
{
    const QString dir = KyvTest::ScratchDir("space");
    EXPECT_EQ(GetDiskFreeSpace("//server/share/x"), -1);
    EXPECT_EQ(GetDiskFreeSpace("C:/"), -1);
    EXPECT_GT(GetDiskFreeSpace(dir), 0);
    // A folder that does not exist yet still gets an answer, so space can be checked before it is
    // made.
    EXPECT_GT(GetDiskFreeSpace(dir + "/not/yet/made"), 0);
    EXPECT_GE(GetDiskClusterSize(dir), 4096);
    // Finding the cluster size must leave no file behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(IsDriveExists('C'));
    EXPECT_FALSE(DriveExistsEx::IsDriveExistsEx('d'));
    EXPECT_FALSE(WinSys::SysGetDriveType('E'));
}

} // namespace
