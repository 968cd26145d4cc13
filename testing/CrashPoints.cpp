/*
 * Runs an operation in a forked child, kills it at a chosen counted step and lets the parent
 * examine the disk. RunAtEveryCrashPoint goes through Prepare, the child, the program's start,
 * Recover if given, and Check, raising the step until a child ends by itself. RunChild arms the
 * count after the fork, so the parent's own file calls stay uncounted. The snapshot functions hold
 * a folder tree in memory, for restoring the old state and comparing the outcome with it.
 */
#include "testing/CrashPoints.h"

#include "testing/CrashPointsLibc.h"

#include "platform/FileFaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KyvTest {

namespace Libc {

const int kOpenAccessMode = O_ACCMODE;
const int kOpenWriteOnly = O_WRONLY;
const int kOpenCreate = O_CREAT;
const int kOpenTruncate = O_TRUNC;
const int kOpenTmpFile = O_TMPFILE;
const int kAtCurrentFolder = AT_FDCWD;

} // namespace Libc

namespace {

// Runs Case's operation in a child killed at Step; true when it was killed.
bool RunChild(const TCrashCase &crashCase, int step, bool &crashed)
{
    crashed = false;
    const pid_t child = ::fork();
    if (child == 0) {
        KillAtStep(step);
        try {
            // An exception from Run counts as ending by itself: the child still exits with 0, and
            // the parent sees a run that was not killed.
            crashCase.Run();
        } catch (...) {
        }
        Libc::Disarm();
        // Whatever this process still holds (Qt, gtest) is not torn down.
        ::_exit(0);
    }
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        crashed = true;
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only SIGKILL means the planned kill; an abort or a segmentation fault goes on to the failure
    // below and sets crashed, which stops the loop.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << crashCase.Name.toStdString() << ": the child ended otherwise at step " << step;
        crashed = true;
    }
    return false;
}

} // namespace

bool IsCrashLeftover(const QString &path)
{
    // Matches at the end of the name only: "notes.dat-412-3.$$$" and "save.Jnl" match,
    // "notes-412.$$$" does not, for want of a second number.
    static const QRegularExpression pattern(QStringLiteral("(-\\d+-\\d+\\.\\$\\$\\$|\\.Jnl)$"));
    return pattern.match(path).hasMatch();
}

TFolderSnapshot SnapshotOf(const QString &folder)
{
    TFolderSnapshot files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray bytes("<folder>");
        if (!it.fileInfo().isDir()) {
            QFile file(path);
            bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        files.insert(QDir(folder).relativeFilePath(path), bytes);
    }
    return files;
}

void PutBack(const QString &folder, const TFolderSnapshot &snapshot)
{
    // Clearing the folder first removes what the last run added, which writing the snapshot alone
    // would leave.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        const QString path = folder + u'/' + it.key();
        if (it.value() == "<folder>") {
            QDir().mkpath(path);
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
                    file.write(it.value()) == it.value().size())
            << path.toStdString();
    }
}

QStringList CrashLeftovers(const TFolderSnapshot &snapshot)
{
    QStringList left;
    for (const QString &name : snapshot.keys())
        if (IsCrashLeftover(name))
            left << name;
    return left;
}

void ExpectOldOrNew(const TFolderSnapshot &now, const TFolderSnapshot &before, const TFolderSnapshot &after,
                    bool killed)
{
    EXPECT_EQ(CrashLeftovers(now), QStringList());
    EXPECT_TRUE(now == before || now == after)
        << "neither old nor new: " << QStringList(now.keys()).join(QStringLiteral(", ")).toStdString();
    if (!killed)
        EXPECT_EQ(now, after) << "a run that ended by itself leaves the new state";
}

void KillAtStep(int n)
{
    Libc::Arm(n);
    // The file layer's write calls: each one a step as well.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        // Only writes are counted here: renames and removals already count at the C library's
        // boundary, and a second count would make two steps of one call.
        if (op == Platform::FileFaults::Op::Write)
            Libc::Step("write", QFile::encodeName(path).constData());
        return 0;
    });
}

int CountedSteps() { return Libc::Counted(); }

TCrashResult RunAtEveryCrashPoint(const TCrashCase &crashCase, int limit)
{
    TCrashResult result;
    // An operation with three counted calls is killed at steps 1, 2 and 3; run 4 ends by itself
    // and gives Steps = 3.
    for (int step = 1; step <= limit; ++step) {
        SCOPED_TRACE(crashCase.Name.toStdString() + ", killed at step " + std::to_string(step));
        crashCase.Prepare();
        bool crashed = false;
        const bool killed = RunChild(crashCase, step, crashed);
        if (crashed)
            return result;
        StartAsTheProgram();
        if (crashCase.Recover)
            crashCase.Recover();
        crashCase.Check(step, killed);
        // Failed EXPECT checks let the loop go on to the next step; a fatal failure ends it with
        // Finished still false.
        if (::testing::Test::HasFatalFailure())
            return result;
        if (!killed) {
            result.Steps = step - 1;
            result.Finished = true;
            return result;
        }
    }
    return result;
}

} // namespace KyvTest
