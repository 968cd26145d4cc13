// Sets of files replaced through a journal: a run killed at a chosen step,
// then the start-up sweep of the folder; and what a sweep does with the
// temporary files that no journal names.
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/tests/FileTestSupport.h"
#include "platform/FileApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Platform::FileFaults::Op;
using TKillWhen = std::function<bool(Op op, const QString &path, int journalWrites)>;

// Saves the pair anew in a child process that is killed when KillWhen holds
// for a call of the file layer; true when it was killed. With a Zombie the
// child is not reaped: it stays a zombie under this process, its id given.
bool SavePairKilled(const QString &dir, const TKillWhen &killWhen, pid_t *zombie = nullptr)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int journalWrites = 0;
        Platform::FileFaults::SetHook([&](Op op, const QString &path) {
            if (op == Op::Write && path.endsWith(SafeSave::kJournalSuffix))
                ++journalWrites;
            if (killWhen(op, path, journalWrites))
                ::kill(::getpid(), SIGKILL);
            return 0;
        });
        SafeSave::ReplaceFiles({{dir + "/Bible.Ctl", "new records"}, {dir + "/Bible.Ext", "new texts"}});
        ::_exit(0);
    }
    if (zombie) {
        *zombie = child;
        siginfo_t info{};
        while (::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        return info.si_code == CLD_KILLED && info.si_status == SIGKILL;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

pid_t EndedProcess()
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    return gone;
}

// The start-up sweep of a folder: a journal written before its commit mark
// puts every old file back; one with its mark finishes the swaps; without a
// journal, a temporary file never takes its target's place (a kill may have
// cut it short): one whose target is missing stays under a name that says it
// is what an interrupted save left, and one beside its target goes.
TEST(SafeSaveJournal, TheStartupSweepFinishesOrUndoesEachInterruptedSet)
{
    FileTest::FastRetries retries;
    struct TCase {
        const char *when;
        TKillWhen killWhen; // empty: no run, the files are made by hand
        const char *tempName; // a temporary file of a dead run, made by hand
        bool targetPresent;
        QByteArray ctl, ext;  // after the sweep
    };
    const QString dead = QString::number(EndedProcess());
    const TCase cases[] = {
        {"journal written, before its commit mark",
         [](Op op, const QString &, int journalWrites) { return op == Op::Write && journalWrites == 2; }, nullptr,
         true, "old records", "old texts"},
        {"journal committed, one file swapped",
         [](Op op, const QString &path, int) { return op == Op::Move && path.endsWith("/Bible.Ext"); }, nullptr, true,
         "new records", "new texts"},
        {"journal committed, every file swapped, old copies being removed",
         [](Op op, const QString &, int) { return op == Op::Delete; }, nullptr, true, "new records", "new texts"},
        {"no journal, the target missing", {}, "Bible.Ctl-%1-4.$$$", false, "", "old texts"},
        {"no journal, the target present", {}, "Bible.Ctl-%1-4.$$$", true, "old records", "old texts"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.when);
        const QString dir = KyvTest::ScratchDir(QString("journal-sweep-") + QString::number(&c - cases));
        if (c.targetPresent)
            FileTest::Make(dir, "Bible.Ctl", "old records");
        FileTest::Make(dir, "Bible.Ext", "old texts");
        if (c.killWhen)
            ASSERT_TRUE(SavePairKilled(dir, c.killWhen));
        if (c.tempName)
            FileTest::Make(dir, QString::fromLatin1(c.tempName).arg(dead), "the only copy");

        SafeSave::RemoveLeftoverTemps(dir);
        EXPECT_EQ(KyvTest::ReadAll(dir + "/Bible.Ctl"), c.ctl);
        EXPECT_EQ(KyvTest::ReadAll(dir + "/Bible.Ext"), c.ext);
        if (c.targetPresent) {
            EXPECT_EQ(Entries(dir), QStringList({"Bible.Ctl", "Bible.Ext"}));
        } else {
            EXPECT_EQ(Entries(dir), QStringList({"Bible.Ctl.Interrupted", "Bible.Ext"}));
            EXPECT_EQ(KyvTest::ReadAll(dir + "/Bible.Ctl.Interrupted"), "the only copy");
            // A second such file takes the next free name.
            FileTest::Make(dir, QString::fromLatin1(c.tempName).arg(dead), "another");
            SafeSave::RemoveLeftoverTemps(dir);
            EXPECT_EQ(Entries(dir), QStringList({"Bible.Ctl.Interrupted", "Bible.Ctl.Interrupted-2", "Bible.Ext"}));
        }
    }
}

// A journal whose run still goes on (another copy of the program, or a set of
// this process not yet finished) is left alone, and so is every file it names.
TEST(SafeSaveJournal, ASetStillUnderWayIsLeftAlone)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("journal-under-way");
    FileTest::Make(dir, "Text.Dat", "old text");
    const QString temp = SafeSave::TempNameBeside(dir + "/Text.Dat");
    ASSERT_TRUE(SafeSave::WriteNewFile(temp, "new text"));
    FileTest::Make(dir, "Verse.Dat", "old verses");
    SafeSave::TFileSet set;
    set.Add(temp, dir + "/Text.Dat");
    set.Add(QString(), dir + "/Verse.Dat");
    ASSERT_TRUE(set.Commit());
    ASSERT_TRUE(QFileInfo::exists(set.JournalPath()));
    EXPECT_EQ(SafeSave::RecoverFileSets(dir), 0);
    EXPECT_EQ(SafeSave::RemoveLeftoverTemps(dir), 0);
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Text.Dat"), "new text");
    EXPECT_FALSE(QFileInfo::exists(dir + "/Verse.Dat"));
    // The old entries come back as they were (an old file straight over the
    // new one, which is gone then).
    EXPECT_TRUE(set.Undo());
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Text.Dat"), "old text");
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Verse.Dat"), "old verses");
    EXPECT_EQ(Entries(dir), QStringList({"Text.Dat", "Verse.Dat"}));
}

// A run killed and not yet reaped by its parent (a zombie) still answers
// kill(pid, 0); its set is recovered at the next start all the same.
TEST(SafeSaveJournal, AJournalOfAKilledOwnerNotYetReapedIsRecovered)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("journal-zombie-owner");
    FileTest::Make(dir, "Bible.Ctl", "old records");
    FileTest::Make(dir, "Bible.Ext", "old texts");
    pid_t zombie = 0;
    ASSERT_TRUE(SavePairKilled(
        dir, [](Op op, const QString &path, int) { return op == Op::Move && path.endsWith("/Bible.Ext"); }, &zombie));
    EXPECT_EQ(::kill(zombie, 0), 0);
    EXPECT_FALSE(SafeSave::ProcessRuns(zombie));
    EXPECT_EQ(SafeSave::RecoverFileSets(dir), 1);
    SafeSave::RemoveLeftoverTemps(dir);
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Bible.Ctl"), "new records");
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Bible.Ext"), "new texts");
    EXPECT_EQ(Entries(dir), QStringList({"Bible.Ctl", "Bible.Ext"}));
    ::waitpid(zombie, nullptr, 0);
    // A child that still runs counts as running.
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    EXPECT_TRUE(SafeSave::ProcessRuns(running));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

// What dead runs of an operation left goes by name and owner; a running
// owner's file, another operation's, and every other file stay.
TEST(SafeSaveJournal, DeadRunTempsGoByNameAndOwner)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("dead-run-temps");
    const QString dead = QString::number(EndedProcess());
    FileTest::Make(dir, "KYVBackup26-01-01_10.00.KYV-" + dead + "-1.$$$", "half a backup");
    FileTest::Make(dir, "KYVBackup26-01-01_10.00.KYV-" + QString::number(::getpid()) + "-2.$$$", "this run");
    FileTest::Make(dir, "Other.Dat-" + dead + "-3.$$$", "another operation's");
    FileTest::Make(dir, "KYVBackup26-01-01_09.00.KYV", "a whole backup");
    QDir().mkpath(dir + "/sub");
    FileTest::Make(dir + "/sub", "Bible.Ctl-" + dead + "-4.$$$", "deeper");
    EXPECT_EQ(SafeSave::RemoveDeadRunTemps(dir, "KYVBackup", false), 1);
    EXPECT_EQ(Entries(dir).size(), 4);
    EXPECT_EQ(SafeSave::RemoveDeadRunTemps(dir, QString(), true), 2);
    EXPECT_EQ(Entries(dir), QStringList({"KYVBackup26-01-01_09.00.KYV",
                                         "KYVBackup26-01-01_10.00.KYV-" + QString::number(::getpid()) + "-2.$$$",
                                         "sub"}));
}

} // namespace

namespace {

// A module folder and its new copy staged beside it.
struct TFolderPair {
    QString Live, Staged;
    explicit TFolderPair(const QString &name)
    {
        const QString dir = KyvTest::ScratchDir(name);
        Live = dir + "/Modules/KJV";
        Staged = dir + "/Modules/.KJV-restore.$$$";
        QDir().mkpath(Live);
        QDir().mkpath(Staged);
        FileTest::Make(Live, "Text.Dat", "old text");
        FileTest::Make(Live, "Verse.Dat", "old verses");
        FileTest::Make(Staged, "Text.Dat", "new text");
    }
    QString Modules() const { return QFileInfo(Live).absolutePath(); }
};


// A file kept aside while a run puts its own in its place: the run's end
// puts it back over the run's file, and so does the start after a kill at
// any point, never under a temporary file's name that a sweep removes.
TEST(SafeSaveJournal, AFileKeptAsideComesBackAfterTheRunOrAKill)
{
    FileTest::FastRetries retries;
    const QString journals = KyvTest::ScratchDir("aside-journals");
    const QString dir = KyvTest::ScratchDir("aside-source");
    const QString def = dir + "/Mine.Def";
    {
        FileTest::Make(dir, "Mine.Def", "the user's");
        SafeSave::TFileSet set(journals);
        set.AddAside(def);
        ASSERT_TRUE(set.Commit());
        EXPECT_FALSE(QFileInfo::exists(def));
        ASSERT_EQ(Entries(dir).size(), 1);
        EXPECT_TRUE(Entries(dir).first().startsWith("Mine.Def" + SafeSave::kAsideSuffix + "-"));
        FileTest::Make(dir, "Mine.Def", "the run's");
        EXPECT_EQ(SafeSave::RemoveLeftoverTemps(dir), 0);
    }
    EXPECT_EQ(KyvTest::ReadAll(def), "the user's");
    EXPECT_EQ(Entries(dir), QStringList({"Mine.Def"}));
    EXPECT_EQ(Entries(journals), QStringList());

    // Killed before, during and after the move aside, and once the run's
    // own file is written.
    for (int killAt = 1; killAt <= 4; ++killAt) {
        SCOPED_TRACE(killAt);
        const pid_t child = ::fork();
        if (child == 0) {
            int steps = 0;
            Platform::FileFaults::SetHook([&](Op op, const QString &) {
                if ((op == Op::Write || op == Op::Move) && ++steps == killAt)
                    ::kill(::getpid(), SIGKILL);
                return 0;
            });
            SafeSave::TFileSet set(journals);
            set.AddAside(def);
            if (set.Commit())
                SafeSave::ReplaceFile(def, "the run's");
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The start: the journals first, then the folders' leftovers.
        SafeSave::RecoverFileSets(journals);
        SafeSave::RemoveLeftoverTemps(dir);
        EXPECT_EQ(KyvTest::ReadAll(def), "the user's");
        EXPECT_EQ(Entries(dir), QStringList({"Mine.Def"}));
        EXPECT_EQ(Entries(journals), QStringList());
    }
}

// What a set commits reaches the disk first, and a new file takes the
// permissions of the file it replaces (a private file stays private).
TEST(SafeSaveJournal, AReplacementKeepsThePermissionsOfTheFileItReplaces)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("journal-permissions");
    const QString ini = FileTest::Make(dir, "User.Ini", "old");
    const QString ctl = FileTest::Make(dir, "Bible.Ctl", "old records");
    const QString ext = FileTest::Make(dir, "Bible.Ext", "old texts");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerAndGroup = owner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(ini, owner));
    ASSERT_TRUE(QFile::setPermissions(ctl, owner));
    ASSERT_TRUE(QFile::setPermissions(ext, ownerAndGroup));
    const auto mode = [](const QString &path) {
        return QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    };
    ASSERT_TRUE(SafeSave::ReplaceFile(ini, "new"));
    EXPECT_EQ(KyvTest::ReadAll(ini), "new");
    EXPECT_EQ(mode(ini), owner);
    ASSERT_TRUE(SafeSave::ReplaceFiles({{ctl, "new records"}, {ext, "new texts"}}));
    EXPECT_EQ(KyvTest::ReadAll(ctl), "new records");
    EXPECT_EQ(mode(ctl), owner);
    EXPECT_EQ(mode(ext), ownerAndGroup);
}

// One wait for each file system the files lie on; a file that is not there
// is named.
TEST(SafeSaveJournal, FlushWrittenWaitsForEveryFileAndNamesAMissingOne)
{
    const QString dir = KyvTest::ScratchDir("journal-flush");
    const QString a = FileTest::Make(dir, "a", "a");
    const QString b = FileTest::Make(dir, "b", "b");
    QString failed;
    EXPECT_TRUE(SafeSave::FlushWritten({a, b, dir}, failed));
    EXPECT_FALSE(SafeSave::FlushWritten({a, dir + "/missing"}, failed));
    EXPECT_EQ(failed, dir + "/missing");
}

} // namespace
