// The staging folders that a killed module restore, copy or set-up leaves
// beside a module folder: swept once their owner is gone, never a folder the
// owner still fills or one that is not the program's.
#include "core/SafeSaveJournal.h"
#include "install/StagedSwap.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process id of a child that has already ended.
qint64 DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST(StagedSwap, StagingFoldersOfEndedRunsAreSweptAndNothingElse)
{
    const QString parent = KyvTest::ScratchDir(QStringLiteral("staged-sweep")) + u'/';
    const QString dead = QString::number(DeadPid()), own = QString::number(::getpid());
    const QString gone = parent + QStringLiteral(".KJV-restore-") + dead + QStringLiteral("-123.$$$");
    const QString running = parent + QStringLiteral(".KJV-copy-") + own + QStringLiteral("-456.$$$");
    const QStringList kept = {running, parent + QStringLiteral(".config"),
                              parent + QStringLiteral(".KJV-restore-abc12"), parent + QStringLiteral("KJV")};
    QStringList made = kept;
    made << gone;
    for (const QString &folder : std::as_const(made))
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Sub")));
    ASSERT_TRUE(KyvTest::WriteAll(gone + QStringLiteral("/Sub/Text.Dat"), "staged"));

    EXPECT_EQ(StagedSwap::RemoveDeadStagingFolders(parent), 1);
    EXPECT_FALSE(QFileInfo::exists(gone));
    for (const QString &folder : kept)
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

    // A new staging folder names its owner, so that a later sweep can tell.
    const QString staging = StagedSwap::MakeStagingFolder(parent, QStringLiteral("ASV"), QStringLiteral("transfer"));
    ASSERT_FALSE(staging.isEmpty());
    EXPECT_TRUE(staging.contains(QStringLiteral("/.ASV-transfer-") + own + u'-')) << staging.toStdString();
    EXPECT_EQ(StagedSwap::RemoveDeadStagingFolders(parent), 0);
    EXPECT_TRUE(QFileInfo(staging).isDir());
}
