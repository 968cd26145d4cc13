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
// for a call of the file layer; true when it was killed.
bool SavePairKilled(const QString &dir, const TKillWhen &killWhen)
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
// journal, a temporary file whose target is missing is the only copy and
// takes its place, and one beside its target goes.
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
        {"no journal, the target missing", {}, "Bible.Ctl-%1-4.$$$", false, "the only copy", "old texts"},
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
        EXPECT_EQ(Entries(dir), QStringList({"Bible.Ctl", "Bible.Ext"}));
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

} // namespace

// A folder over a folder: the two trade places in one exchange (the first
// rename names the new folder, and the old one then goes aside from there),
// so the module folder is never missing; undone, both are back; two renames
// where the exchange is not allowed.
TEST(SafeSaveJournal, AFolderTradesPlacesWithItsNewCopyInOneExchange)
{
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchange" : "two renames");
        SafeSave::SetFolderExchange(exchange);
        for (const bool undo : {false, true}) {
            const TFolderPair pair(QString("exchange-%1-%2").arg(exchange).arg(undo));
            QStringList moves;
            Platform::FileFaults::SetHook([&](Op op, const QString &path) {
                if (op == Op::Move)
                    moves << path;
                return 0;
            });
            SafeSave::TFileSet set;
            set.Add(pair.Staged, pair.Live);
            ASSERT_TRUE(set.Commit());
            Platform::FileFaults::SetHook({});
            ASSERT_FALSE(moves.isEmpty());
            EXPECT_EQ(moves.first(), exchange ? pair.Staged : pair.Live);
            EXPECT_EQ(KyvTest::ReadAll(pair.Live + "/Text.Dat"), "new text");
            if (undo) {
                ASSERT_TRUE(set.Undo());
                EXPECT_EQ(KyvTest::ReadAll(pair.Live + "/Text.Dat"), "old text");
                EXPECT_EQ(KyvTest::ReadAll(pair.Staged + "/Text.Dat"), "new text");
                EXPECT_EQ(Entries(pair.Modules()), QStringList({".KJV-restore.$$$", "KJV"}));
            } else {
                ASSERT_TRUE(set.Finish());
                EXPECT_FALSE(QFileInfo::exists(pair.Live + "/Verse.Dat"));
                EXPECT_EQ(Entries(pair.Modules()), QStringList({"KJV"}));
            }
        }
    }
    SafeSave::SetFolderExchange(true);
}

// Killed right after the exchange, before the old folder went aside: the
// next start finishes (the new folder stays in; what lies under the staged
// name is the old one and goes), never puts the old folder back.
TEST(SafeSaveJournal, AKillJustAfterTheExchangeFinishesTheSwap)
{
    const TFolderPair pair("exchange-killed");
    const pid_t child = ::fork();
    if (child == 0) {
        int moves = 0;
        Platform::FileFaults::SetHook([&](Op op, const QString &) {
            if (op == Op::Move && ++moves == 2)
                ::kill(::getpid(), SIGKILL);
            return 0;
        });
        SafeSave::TFileSet set;
        set.Add(pair.Staged, pair.Live);
        set.CommitAndFinish();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The kill came after the exchange: the staged name holds the old folder.
    ASSERT_EQ(KyvTest::ReadAll(pair.Staged + "/Text.Dat"), "old text");
    ASSERT_EQ(KyvTest::ReadAll(pair.Live + "/Text.Dat"), "new text");
    EXPECT_EQ(SafeSave::RecoverFileSets(pair.Modules()), 1);
    EXPECT_EQ(KyvTest::ReadAll(pair.Live + "/Text.Dat"), "new text");
    EXPECT_FALSE(QFileInfo::exists(pair.Live + "/Verse.Dat"));
    EXPECT_EQ(Entries(pair.Modules()), QStringList({"KJV"}));
}
