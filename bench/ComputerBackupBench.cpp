// Writes a whole-installation backup file of a user data folder that holds
// the compiled King James module (and a shared data folder with a second
// copy of it), and restores it into fresh folders; prints the median wall
// time of each in milliseconds (goal: under 1 s each).
//
//   computer_backup_bench [MODULEDIR] [runs]
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "core/KyvTypes.h"
#include "install/BackupRestoreKYVOnComputer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using BenchTiming::Median;

namespace {

// A folder that already ends in a slash comes back unchanged. An empty one would become "/", so
// main leaves before this when it has no folder.
QString WithSlash(const QString &folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// The path of each file relative to From is appended straight to To, so To must end in a slash.
// The first failure stops the copy and leaves the files copied so far. QFile::copy does not
// overwrite, so To should be a fresh folder.
bool CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Sums the sizes of the files at every depth; main compares two such sums to check a restore.
qint64 TreeSize(const QString &folder)
{
    qint64 size = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size();
    }
    return size;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    const QString folder = VerseModule::FolderFromCommandLine(argc, argv, runs, 5);
    if (folder.isEmpty())
        return 1;
    // Removes itself with all that is in it when main returns, on the error paths too.
    QTemporaryDir scratch;
    const QString root = scratch.path() + u'/';
    const QString user = root + QStringLiteral("user/");
    const QString shared = root + QStringLiteral("shared/");
    const QString target = root + QStringLiteral("backup/");
    QDir().mkpath(target);
    if (!CopyTree(WithSlash(folder), user + QStringLiteral("KJV/")) ||
        !CopyTree(WithSlash(folder), shared + QStringLiteral("Bible/KJV/"))) {
        std::fprintf(stderr, "cannot copy %s into the scratch folders\n", qPrintable(folder));
        return 1;
    }
    const QDateTime now(QDate(2024, 5, 9), QTime(14, 30));
    std::vector<double> backup, restore;
    for (int run = 0; run < runs; ++run) {
        // Set again in every run, because the restore below points both paths at fresh folders
        // that are removed at the end of the run.
        KyvTypes::UDPath = user;
        KyvTypes::SDPath = shared;
        QElapsedTimer clock;
        clock.start();
        const auto written = BackupRestoreKYVOnComputer::BackupTarget(target, false, {}, now);
        // The clock is read before the result is looked at, so the check is not timed.
        backup.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!written.Ok) {
            std::fprintf(stderr, "backup: %s\n", qPrintable(written.Error));
            return 1;
        }
        // Fresh folders, as on another computer.
        const QString fresh = root + QStringLiteral("fresh%1/").arg(run);
        // RestoreTarget is given only the backup file; where it restores to is set through these
        // two paths.
        KyvTypes::UDPath = fresh + QStringLiteral("user/");
        KyvTypes::SDPath = fresh + QStringLiteral("shared/");
        QDir().mkpath(KyvTypes::UDPath);
        QDir().mkpath(KyvTypes::SDPath);
        // Restarted only now, so that making the folders is not part of the restore time.
        clock.restart();
        const auto back = BackupRestoreKYVOnComputer::RestoreTarget(written.File);
        restore.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Compares total bytes of the user data folder, not the contents of its files.
        if (!back.Ok || TreeSize(KyvTypes::UDPath) != TreeSize(user)) {
            std::fprintf(stderr, "restore: %s\n", qPrintable(back.Error));
            return 1;
        }
        // Each run cleans up after itself, so the scratch folder does not grow with the number of
        // runs.
        QDir(fresh).removeRecursively();
        QFile::remove(written.File);
    }
    // The byte count is that of the two source trees, not of the backup file.
    std::printf("whole-installation backup (%lld bytes): %.1f ms %s\n", TreeSize(user) + TreeSize(shared),
                Median(backup), BenchTiming::Target(Median(backup), 1000, "ms").c_str());
    std::printf("whole-installation restore: %.1f ms %s\n", Median(restore),
                BenchTiming::Target(Median(restore), 1000, "ms").c_str());
    return 0;
}
