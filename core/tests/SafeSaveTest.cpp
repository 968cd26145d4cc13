// Temporary files of saves: unique to each copy of the program, created only
// where nothing lies yet, and cleared at start once no save can still own
// them; and the lone backups an interrupted set save leaves.
#include "core/SafeSave.h"
#include "core/tests/FileTestSupport.h"
#include "platform/FileApi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SafeSave, TemporaryNamesAreUniqueToTheProcessAndCreatedOnlyWhereNothingLies)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("safesave-temp");
    const QString target = dir + "/Bible.Ctl";
    QSet<QString> names;
    for (int i = 0; i < 50; ++i)
        names.insert(SafeSave::TempNameBeside(target));
    EXPECT_EQ(names.size(), 50);
    const QString name = *names.begin();
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("Bible.Ctl-" + QString::number(::getpid()) + "-"))
        << name.toStdString();
    EXPECT_TRUE(name.endsWith(".$$$"));

    // A name that is taken, or a link planted under it, is never written through.
    const QString victim = FileTest::Make(dir, "victim.txt", "keep me");
    const QString planted = SafeSave::TempNameBeside(target);
    ASSERT_TRUE(QFile::link(victim, planted));
    EXPECT_FALSE(SafeSave::WriteNewFile(planted, "overwritten"));
    EXPECT_EQ(KyvTest::ReadAll(victim), "keep me");
    EXPECT_EQ(Platform::GetLastError(), Platform::WinError::AlreadyExists);
    const QString fresh = SafeSave::TempNameBeside(target);
    EXPECT_TRUE(SafeSave::WriteNewFile(fresh, "new"));
    EXPECT_FALSE(SafeSave::WriteNewFile(fresh, "again"));
    EXPECT_EQ(KyvTest::ReadAll(fresh), "new");
    EXPECT_TRUE(SafeSave::ReplaceFile(target, "catalogue"));
    EXPECT_EQ(KyvTest::ReadAll(target), "catalogue");
}

TEST(SafeSave, LeftoverTemporaryFilesGoOnlyWhenNoRunningSaveCanOwnThem)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("safesave-leftovers");
    // A process that has ended.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);

    const QString dead = FileTest::Make(dir, "Bible.Ctl-" + QString::number(gone) + "-3.$$$", "half");
    const QString running = FileTest::Make(dir, "Bible.Ext-1-7.$$$", "another copy saving now");
    const QString mine = FileTest::Make(dir, "User.Ini-" + QString::number(::getpid()) + "-1.$$$", "mine");
    const QString oldStyle = FileTest::Make(dir, "Bible.Ctl-2_14.$$$", "older release");
    const QString oldStyleFresh = FileTest::Make(dir, "Bible.Ext-0.$$$", "older release, just now");
    ASSERT_TRUE(Platform::SetLastWriteTime(oldStyle, QDateTime::currentDateTime().addSecs(-3600)));
    const QString other = FileTest::Make(dir, "Bible.Ctl", "kept");

    EXPECT_EQ(SafeSave::RemoveLeftoverTemps(dir), 2);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(oldStyle));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo::exists(oldStyleFresh));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(retries.Logged("temporary files of interrupted saves"));
}

// A set of two files; the save of the set was interrupted at the point each
// case names.
TEST(SafeSave, ALoneBackupOfAWholeSetIsRemovedAndAnyOtherIsKept)
{
    FileTest::FastRetries retries;
    struct TCase {
        const char *when;
        bool sameStamp;    // the set's files share one save stamp
        bool backupLinked; // the backup is still its file's second name
        bool removed;
    };
    const TCase cases[] = {
        {"before the moves", false, true, true},
        {"after the moves, removing the backups", true, false, true},
        {"not by a save of the set", false, false, false},
    };
    for (const TCase &c : cases) {
        const QString dir = KyvTest::ScratchDir(QString("safesave-lone-") + QString::number(&c - cases));
        const QString ctl = FileTest::Make(dir, "Bible.Ctl", "records");
        const QString ext = FileTest::Make(dir, "Bible.Ext", "texts");
        const QString backup = dir + "/Bible.Ctl.Bak";
        if (c.backupLinked)
            ASSERT_EQ(::link(QFile::encodeName(ctl).constData(), QFile::encodeName(backup).constData()), 0);
        else
            FileTest::Make(dir, "Bible.Ctl.Bak", "older records");
        const QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
        ASSERT_TRUE(Platform::SetLastWriteTime(ctl, stamp));
        ASSERT_TRUE(Platform::SetLastWriteTime(ext, c.sameStamp ? stamp : stamp.addSecs(-50)));

        EXPECT_FALSE(SafeSave::RecoverInterruptedSet({ctl, ext})) << c.when;
        EXPECT_EQ(QFileInfo::exists(backup), !c.removed) << c.when;
        EXPECT_EQ(KyvTest::ReadAll(ctl), "records") << c.when;
        EXPECT_EQ(KyvTest::ReadAll(ext), "texts") << c.when;
    }
}

} // namespace
