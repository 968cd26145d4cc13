// Module archives: the input is the one volume "ABC.801" of an archive. It is
// walked entry by entry as the restore reads it (every file expanded and its
// CRC checked), its title read as the restore form lists it, and installed
// as a module the way archives named in AutoLoad.Lst are. Whatever the input,
// nothing may be written outside the folder the module is installed into.
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "fuzz/FuzzSupport.h"
#include "install/BackupArchive.h"
#include "install/Restore.h"
#include "install/RestoreArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <cstdlib>

namespace {

const QString ArchiveName = QStringLiteral("ABC");

QString ArchiveFolder() { return Fuzz::Scratch() + QStringLiteral("Archives/"); }
QString InstallFolder() { return Fuzz::Scratch() + QStringLiteral("Install/"); }

// Every file under the scratch folder outside the install folder, but the
// program's logs in the user data folder.
QSet<QString> FilesOutsideTheInstall()
{
    QSet<QString> files;
    const QString install = InstallFolder();
    QDirIterator it(Fuzz::Scratch(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool log = path.startsWith(KyvTypes::UDPath) && path.lastIndexOf(QLatin1Char('/')) == KyvTypes::UDPath.size() - 1 &&
                         path.endsWith(QLatin1String(".Log"), Qt::CaseInsensitive);
        if (!path.startsWith(install) && !log)
            files.insert(path);
    }
    return files;
}

void Walk(const QString &volume)
{
    TRestoreArchive reader(volume);
    // A set of more volumes than the input has ends at the first missing one.
    reader.AskNextVolume = [](const QString &) { return false; };
    if (reader.ArcInit() && reader.ArcHeader()) {
        qint64 total = 0;
        while (reader.ArcCreate([&](const char *, qint64 count) {
            total += count;
            return true;
        }) && reader.MoreEntries() && reader.ArcHeader()) {
        }
    }
    reader.ArcEnd();
    RestoreArchive::GetModuleTitle(volume);
}

void Install()
{
    const QSet<QString> before = FilesOutsideTheInstall();
    TRestore restore;
    restore.FormInstall(ArchiveFolder(), ArchiveName, InstallFolder() + ArchiveName, true);
    const QSet<QString> after = FilesOutsideTheInstall();
    if (after != before) {
        for (const QString &path : after - before)
            std::fprintf(stderr, "fuzz: the archive wrote %s outside its module folder\n", qPrintable(path));
        std::abort();
    }
    QDir(InstallFolder()).removeRecursively();
}

// The seeds: a small module folder packed by the program's own writer,
// compressed and plain.
void WriteSeeds(const QString &seedFolder)
{
    const QString module = Fuzz::Scratch() + QStringLiteral("Seed/") + ArchiveName + QLatin1Char('/');
    QDir().mkpath(module + QStringLiteral("Sub"));
    Fuzz::Put(module, QStringLiteral("Text.Dat"), QByteArray("In the beginning God created the heaven and the earth. ").repeated(40));
    Fuzz::Put(module, QStringLiteral("Version.Dat"), QByteArray("\x01\x02\x03\x04version", 11));
    Fuzz::Put(module + QStringLiteral("Sub/"), QStringLiteral("Note.Txt"), QByteArray("a note\r\n"));
    QDir().mkpath(seedFolder);
    for (const auto &[compression, name] : {std::pair{bcOn, "compressed"}, std::pair{bcOff, "plain"}}) {
        const QString out = Fuzz::Scratch() + QStringLiteral("SeedOut/");
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QString error;
        if (!BackupArchive::ArchiveFolder(module, out, ArchiveName, QStringLiteral("A small module"), compression, &error) ||
            !QFile::copy(out + ArchiveName + QStringLiteral(".801"), seedFolder + QLatin1String(name))) {
            std::fprintf(stderr, "fuzz: no seed %s: %s\n", name, qPrintable(error));
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    BibleFil::BibleCtl = new TBibleCtl;
    // KYV_FUZZ_SEED=FOLDER writes the seeds there (scripts/fuzz seeds).
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty())
        WriteSeeds(seeds.endsWith(QLatin1Char('/')) ? seeds : seeds + QLatin1Char('/'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString volume = Fuzz::Put(ArchiveFolder(), ArchiveName + QStringLiteral(".801"), data, size);
    FuzzGuard([&] { Walk(volume); });
    FuzzGuard(Install);
    QDir(InstallFolder()).removeRecursively();
    Fuzz::EndInput();
    return 0;
}
