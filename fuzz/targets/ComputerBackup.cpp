// The whole-installation backup file: the input is a ".KYV" file, restored
// into scratch data folders. Whatever the input, nothing may be written
// outside the user and shared data folders, and a refused file writes
// nothing at all.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "install/BackupRestoreKYVOnComputer.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>

#include <cstdio>
#include <cstdlib>

namespace {

QString Inputs() { return Fuzz::Scratch() + QStringLiteral("Inputs/"); }
QString Data() { return Fuzz::Scratch() + QStringLiteral("Data/"); }

QSet<QString> FilesOutsideTheDataFolders()
{
    QSet<QString> files;
    QDirIterator it(Fuzz::Scratch(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(Data()))
            files.insert(path);
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KyvTypes::UDPath = Data() + QStringLiteral("User/");
    KyvTypes::SDPath = Data() + QStringLiteral("Shared/");
    QDir().mkpath(KyvTypes::UDPath);
    QDir().mkpath(KyvTypes::SDPath);
    const QString file = Fuzz::Put(Inputs(), QStringLiteral("ValdruneComputerBackup.KYV"), data, size);
    const QSet<QString> before = FilesOutsideTheDataFolders();
    BackupRestoreKYVOnComputer::TRunResult run;
    FuzzGuard([&] { run = BackupRestoreKYVOnComputer::RestoreTarget(file); });
    if (FilesOutsideTheDataFolders() != before) {
        std::fprintf(stderr, "fuzz: the backup file wrote outside the data folders\n");
        std::abort();
    }
    if (!run.Ok && QDirIterator(Data(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories).hasNext()) {
        std::fprintf(stderr, "fuzz: a refused backup file wrote %s\n", qPrintable(run.Error));
        std::abort();
    }
    QDir(Data()).removeRecursively();
    Fuzz::EndInput();
    return 0;
}
