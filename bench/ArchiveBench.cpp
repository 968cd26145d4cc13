// Packs the compiled King James module into a compressed archive the way the
// backup does, and installs it again the way the start-up does; prints the
// median thread CPU time of each in milliseconds (goal: under 500 ms each).
//
//   install_bench [MODULEDIR] [runs]
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "install/BackupArchive.h"
#include "install/Restore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using BenchTiming::Median;
using BenchTiming::ThreadCpuMilliseconds;

// Each run packs the module folder into a scratch archive folder and then installs from that
// folder, so the restore half depends on the pack half before it. Both times go into their own
// list, and the medians are printed only after every run has succeeded; a failed step prints its
// error and returns 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    const QString folder = VerseModule::FolderFromCommandLine(argc, argv, runs, 5);
    if (folder.isEmpty())
        return 1;
    QTemporaryDir scratch;
    const QString archives = scratch.path() + QStringLiteral("/archives/");
    const QString userData = scratch.path() + QStringLiteral("/user/");
    QDir().mkpath(archives);
    QDir().mkpath(userData);
    // Both globals are set to the scratch user folder before the first install, and the installed
    // copy goes under the same folder.
    KyvTypes::UDPath = userData;
    KyvTypes::SDPath = userData;

    std::vector<double> pack, restore;
    for (int run = 0; run < runs; ++run) {
        QString error;
        double start = ThreadCpuMilliseconds();
        if (!BackupArchive::ArchiveFolder(folder, archives, QStringLiteral("KJV"), QStringLiteral("King James Version"),
                                          ArcTypes::bcOn, &error)) {
            std::fprintf(stderr, "pack: %s\n", qPrintable(error));
            return 1;
        }
        pack.push_back(ThreadCpuMilliseconds() - start);

        // Removes the copy that the run before installed, outside the timed span, so that each
        // restore starts without a KJV folder; the first run finds nothing to remove.
        QDir(userData + QStringLiteral("KJV")).removeRecursively();
        BibleFil::BibleCtl = new TBibleCtl;
        TRestore install;
        install.SetupInstallFlg = true;
        start = ThreadCpuMilliseconds();
        const bool installed = install.FormInstall(archives, QStringLiteral("KJV"), userData + QStringLiteral("KJV/"), true);
        restore.push_back(ThreadCpuMilliseconds() - start);
        // Freed and cleared before the result is checked, so the failure return leaves no
        // controller behind and the next run allocates its own.
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = nullptr;
        if (!installed) {
            std::fprintf(stderr, "restore: %s\n", qPrintable(install.LastError));
            return 1;
        }
    }
    std::printf("archive pack KJV compressed: %.1f ms %s\n", Median(pack),
                BenchTiming::Target(Median(pack), 500, "ms").c_str());
    std::printf("archive restore KJV compressed: %.1f ms %s\n", Median(restore),
                BenchTiming::Target(Median(restore), 500, "ms").c_str());
    return 0;
}
