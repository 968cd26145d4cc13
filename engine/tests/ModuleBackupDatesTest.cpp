// Module backup dates on a catalogue of the test's own: a text note set and
// a compiled module folder, with archives in a backup folder.
#include "EngineFixture.h"

#include "core/IOLibFileDates.h"
#include "engine/ModuleBackupDates.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using namespace ModuleBackupDates;

class ModuleBackupDatesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        backup_ = root_ + QStringLiteral("/Backup/");
        ASSERT_TRUE(QDir().mkpath(backup_));
        // A text set's notes lie in its path + "00", "01" ...
        const QString setFolder = root_ + QStringLiteral("/Diary");
        ASSERT_TRUE(QDir().mkpath(setFolder + QStringLiteral("00")));
        notes_ = NotePtrOf(Catalogue(QStringLiteral("Diary"), mcNotes, setFolder, dbText));
        control_ = setFolder + QStringLiteral("00/v03000");
        Write(control_, "Name=Diary\r\nLanguage=Eng\n", At(2024, 1, 1));
    }

    TNotePtr NotePtrOf(TModuleHandle handle) { return BibleFil::BibleCtl->Local(handle).ModuleNotePtr; }

    static QDateTime At(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 20, 30)); }

    static void Write(const QString &path, const QByteArray &bytes, const QDateTime &when)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Written out first: the close would stamp the time anew.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QString backup_;
    QString control_;
    TNotePtr notes_ = -1;
};

TEST_F(ModuleBackupDatesTest, ArchivesAndContentFiles)
{
    EXPECT_EQ(GetModuleControlPath(NTS, notes_), control_);
    EXPECT_EQ(GetBackupFileForModule(NTS, notes_, backup_), QString());
    Write(backup_ + QStringLiteral("Diary.101"), "old", At(2024, 1, 1));
    EXPECT_EQ(GetBackupFileForModule(NTS, notes_, backup_), backup_ + QStringLiteral("Diary.101"));
    Write(backup_ + QStringLiteral("Diary.801"), "new", At(2023, 5, 5));
    // With both, the ".801" archive counts, and it is older than the content.
    EXPECT_EQ(GetBackupFileForModule(NTS, notes_, backup_), backup_ + QStringLiteral("Diary.801"));
    EXPECT_TRUE(IsBackupRestoreRequired(NTS, notes_, backup_));
    EXPECT_EQ(GetModuleControlPath(NTS, 42), QString());
    EXPECT_EQ(GetBackupFileForModule(NTS, 42, backup_), QString());

    const QString folder = root_ + QStringLiteral("/Compiled/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const TNotePtr bible = NotePtrOf(Catalogue(QStringLiteral("Compiled"), mcBible, folder));
    EXPECT_EQ(GetModuleControlPath(VSN, bible), folder + QStringLiteral("Tokens.Dat"));
}

TEST_F(ModuleBackupDatesTest, WhenABackupIsNeeded)
{
    // No archive: always.
    EXPECT_TRUE(IsBackupRestoreRequired(NTS, notes_, backup_));
    Write(backup_ + QStringLiteral("Diary.801"), "archive", At(2024, 1, 1));
    EXPECT_FALSE(IsBackupRestoreRequired(NTS, notes_, backup_));
    Write(backup_ + QStringLiteral("Diary.801"), "archive", At(2024, 1, 2));
    EXPECT_TRUE(IsBackupRestoreRequired(NTS, notes_, backup_));
    // A missing content file: always, whatever the archive says.
    ASSERT_TRUE(QFile::remove(control_));
    EXPECT_TRUE(IsBackupRestoreRequired(NTS, notes_, backup_));
    EXPECT_TRUE(IsBackupRestoreRequired(NTS, 42, backup_));
}

TEST_F(ModuleBackupDatesTest, StampingArchivesAndRenewingNoteSets)
{
    const QString archive = backup_ + QStringLiteral("Diary.801");
    Write(archive, "archive", At(2020, 1, 1));
    const QString extra = backup_ + QStringLiteral("Extra.Txt");
    Write(extra, "x", At(2020, 1, 1));
    SetBackupDateForBackupFile(extra, NTS, notes_, backup_);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(QFileInfo(archive).lastModified().date(), today);
    EXPECT_EQ(QFileInfo(extra).lastModified().date(), today);
    EXPECT_EQ(QDir(backup_).entryList(QDir::Files).size(), 2) << "the temporary file is gone";

    // The archive was written after the content: current. Renewing the note
    // set makes it due again, and leaves its bytes exactly as they were.
    Write(archive, "archive", At(2024, 1, 1));
    ASSERT_FALSE(IsBackupRestoreRequired(NTS, notes_, backup_));
    QFile before(control_);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    SetBackupDateForNoteSet(NTS, notes_);
    EXPECT_TRUE(IsBackupRestoreRequired(NTS, notes_, backup_));
    QFile after(control_);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    SetBackupDateForNoteSet(NTS, 42);
}

} // namespace
