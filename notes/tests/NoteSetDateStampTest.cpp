// Note-file date stamps over a topic set written with the engine's own
// writer: each file takes the newest stamp of its notes when that is older
// than the file, the converters between stamps and packed file dates, and
// folder dates from a date text.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/CommonNoteSets.h"
#include "core/StrngLst.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "notes/NoteSetDateStamp.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QDateTime Local(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

bool SetWriteTime(const QString &path, const QDateTime &when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

QDateTime WriteTime(const QString &path) { return QFileInfo(path).lastModified(); }

class NoteSetDateStampTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        notes = CreateSet(QStringLiteral("Wsn"), mcTopics);
        for (int number : {12, 37, 60})
            Write(TPC, notes, number, {QStringLiteral("Topic %1 of the study.").arg(number)});
    }

    // The note file that holds block Block ("00000", "00050").
    QString FileOf(const QString &block) const
    {
        for (const QString &path : Common::GetNoteFileNames(QStringLiteral("Wsn")))
            if (QFileInfo(path).fileName().mid(1, 5) == block)
                return path;
        return {};
    }

    TNotePtr notes = -1;
};

TEST_P(NoteSetDateStampTest, EachFileTakesItsNewestNoteDateOnlyWhenThatIsOlder)
{
    const QString first = FileOf(QStringLiteral("00000"));
    const QString second = FileOf(QStringLiteral("00050"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    ASSERT_TRUE(SetWriteTime(first, Local(2015, 6, 1, 8, 0)));
    ASSERT_TRUE(SetWriteTime(second, Local(2001, 1, 1, 12, 0)));

    QStringList shown;
    {
        TNoteSetDateStamp stamps;
        stamps.AddNoteFileDate(37, QStringLiteral("<2010/02/03 10:00>"));
        stamps.AddNoteFileDate(12, QStringLiteral("<2009/05/01 09:30>"));
        stamps.AddNoteFileDate(60, QStringLiteral("<2008-11-30 07:15>"));
        stamps.GetNoteSetFileDate(QStringLiteral("Wsn"), [&](const QString &s) { shown << s; });
        EXPECT_EQ(stamps.ModuleAbr, QStringLiteral("Wsn"));
        ASSERT_GE(stamps.NoteSetFileDate->Count(), 3); // the control file and two note files
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("NoteName ")));
        EXPECT_TRUE(shown.first().endsWith(QStringLiteral(" 0/%1").arg(stamps.NoteSetFileDate->Count() - 1)));
        stamps.SetNoteSetFileDate([&](const QString &s) { shown << s; });
    }
    EXPECT_EQ(WriteTime(first), Local(2010, 2, 3, 10, 0));
    EXPECT_EQ(WriteTime(second), Local(2001, 1, 1, 12, 0)); // already older than its note
    EXPECT_TRUE(shown.contains(QStringLiteral("Note Number: 00000 Date: 2010/02/03 10:00")));
    EXPECT_EQ(StrngLst::RegisteredOwners().filter(QStringLiteral("NoteSetDateStamp")).size(), 0);
}

TEST_P(NoteSetDateStampTest, NoteLinesCarryFiveDigitNumbersAndTheDefaultForMissingStamps)
{
    TNoteSetDateStamp stamps;
    EXPECT_TRUE(StrngLst::IsRegistered(stamps.NoteSetFileDate));
    EXPECT_TRUE(StrngLst::IsRegistered(stamps.NoteFileDate));
    stamps.AddNoteFileDate(7, QString()); // no default yet: an empty date
    stamps.DefaultTimeStamp = QStringLiteral("2011/07/15 10:20");
    stamps.AddNoteFileDate(12, QString());
    stamps.AddNoteFileDate(37, QStringLiteral("2009-05-01 09:30"));
    EXPECT_EQ(stamps.NoteFileDate->ToQStringList(),
              (QStringList{QStringLiteral("00007 \"\""), QStringLiteral("00012 \"2011/07/15 10:20\""),
                           QStringLiteral("00037 \"2009/05/01 09:30\"")}));
}

TEST_P(NoteSetDateStampTest, NoteWithoutStampTakesTheDefaultDateOnItsFile)
{
    const QString second = FileOf(QStringLiteral("00050"));
    ASSERT_TRUE(SetWriteTime(second, Local(2020, 3, 3, 3, 3)));
    TNoteSetDateStamp stamps;
    stamps.DefaultTimeStamp = QStringLiteral("2011/07/15 10:20");
    stamps.AddNoteFileDate(60, QString());
    stamps.GetNoteSetFileDate(QStringLiteral("Wsn"));
    stamps.SetNoteSetFileDate();
    EXPECT_EQ(WriteTime(second), Local(2011, 7, 15, 10, 20));
}

TEST_P(NoteSetDateStampTest, FileTimeStampIsTheFileDateOrNowWhenThereIsNone)
{
    const QString first = FileOf(QStringLiteral("00000"));
    ASSERT_TRUE(SetWriteTime(first, Local(2012, 12, 24, 18, 45)));
    EXPECT_EQ(NoteSetDateStamp::GetFileTimeStamp(first), QStringLiteral("<2012/12/24 18:45>"));
    WinSys::SetClock([] { return Local(2026, 1, 2, 3, 4); });
    EXPECT_EQ(NoteSetDateStamp::GetFileTimeStamp(noteSetData_ + "no such file"), QStringLiteral("<2026/01/02 03:04>"));
    WinSys::SetClock({});
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteSetDateStampTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace

// Plain conversions, no note set needed.
TEST(NoteSetDateStampConvert, TimeStampToFileDateIsThePackedFormWithHalvesSwapped)
{
    struct Case {
        const char *text;
        QDateTime when;
    };
    const Case cases[] = {
        {"2010/02/03 10:00", Local(2010, 2, 3, 10, 0)},
        {"1980/01/01 00:00", Local(1980, 1, 1, 0, 0)},
        {"2099/12/31 23:58", Local(2099, 12, 31, 23, 58)},
    };
    for (const Case &c : cases) {
        const quint32 packed = WinSys::DateTimeToFileAge(c.when);
        const quint32 value = NoteSetDateStamp::NoteSetTimeStampToFileDate(QString::fromLatin1(c.text));
        EXPECT_EQ(value, (packed << 16) | (packed >> 16)) << c.text;
        EXPECT_EQ(value >> 16, packed & 0xFFFF) << c.text; // the time in the high half
        EXPECT_EQ(WinSys::FileAgeToDateTime(WinSys::SwapWords(value)), c.when) << c.text;
    }
    EXPECT_EQ(NoteSetDateStamp::NoteSetTimeStampToFileDate(QStringLiteral("not a date")), 0u);
}

TEST(NoteSetDateStampConvert, FolderDateFromTextSetsMidnightOrRefusesLetters)
{
    const QString folder = KyvTest::ScratchDir(QStringLiteral("note-set-date-folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(SetWriteTime(folder + "/probe", Local(2020, 1, 1, 1, 1)));
    EXPECT_TRUE(NoteSetDateStamp::SetFileDirectoryDateFromStr(folder + '/', QStringLiteral("2011/07/15 10:20")));
    EXPECT_EQ(WriteTime(folder), Local(2011, 7, 15, 0, 0));

    struct Refused {
        const char *text;
    };
    for (const Refused &r : {Refused{"20x1/07/15 10:20"}, Refused{"2011/ab/15 10:20"}, Refused{"2011/07/1y"},
                             Refused{"99999/07/15"}, Refused{""}}) {
        EXPECT_FALSE(NoteSetDateStamp::SetFileDirectoryDateFromStr(folder, QString::fromLatin1(r.text))) << r.text;
        EXPECT_EQ(WriteTime(folder), Local(2011, 7, 15, 0, 0)) << r.text;
    }
}
