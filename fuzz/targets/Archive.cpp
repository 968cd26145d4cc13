// Module archives: the input is the one volume "ABC.801" of an archive. It is
// walked entry by entry as the restore reads it (every file expanded and its
// CRC checked), its title read as the restore form lists it, and installed
// as a module the way archives named in AutoLoad.Lst are. Whatever the input,
// nothing may be written outside the folder the module is installed into.
//
// Every other input is also the files of a module folder that the program's
// writer packs (compressed, or plain for one input in eight) and the
// restore's reader reads back: what the writer writes, the reader reads,
// byte for byte. The second file holds a run of one byte (up to 64 KB)
// inside the input, as pictures and padded tables have.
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

#include <algorithm>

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

// The files of the round trip: the input, and the input with a run of one
// byte put inside it (its first bytes say how long, of what and where).
QList<QByteArray> RoundTripFiles(const QByteArray &input)
{
    QByteArray second;
    if (input.size() >= 4) {
        const int run = (quint8(input[0]) | quint8(input[1]) << 8) % (64 * 1024 + 1);
        const qsizetype at = qMin<qsizetype>(quint8(input[3]) * 16, input.size() - 4);
        second = input.mid(4, at) + QByteArray(run, input[2]) + input.mid(4 + at);
    }
    return {input, second};
}

void RoundTrip(const QByteArray &input)
{
    const QList<QByteArray> files = RoundTripFiles(input);
    const QString module = Fuzz::Scratch() + QStringLiteral("RoundTrip/") + ArchiveName + QLatin1Char('/');
    const QString out = Fuzz::Scratch() + QStringLiteral("RoundTripOut/");
    QDir(module).removeRecursively();
    Fuzz::Put(module, QStringLiteral("Data.Bin"), files[0]);
    Fuzz::Put(module + QStringLiteral("Sub/"), QStringLiteral("Run.Bin"), files[1]);
    QList<QByteArray> expected = files;
    std::sort(expected.begin(), expected.end());
    // Compressed, or plain for one input in eight (a plain entry is a copy):
    // one pack an input keeps the target quick.
    const ArcTypes::TBackupCompression compression = !input.isEmpty() && (quint8(input[0]) >> 1 & 7) == 7 ? bcOff : bcOn;
    {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QString error;
        bool written = false;
        try {
            written = BackupArchive::ArchiveFolder(module, out, ArchiveName, QStringLiteral("Round trip"), compression,
                                                   &error);
        } catch (const SystemError &failure) {
            error = failure.Message();
        }
        if (!written) {
            std::fprintf(stderr, "fuzz: the writer failed on plain files: %s\n", qPrintable(error));
            std::abort();
        }
        TRestoreArchive reader(out + ArchiveName + QStringLiteral(".801"));
        reader.AskNextVolume = [](const QString &) { return false; };
        QList<QByteArray> read;
        bool ok = reader.ArcInit() && reader.ArcHeader();
        while (ok) {
            QByteArray file;
            ok = reader.ArcCreate([&file](const char *bytes, qint64 count) {
                file.append(bytes, qsizetype(count));
                return true;
            });
            if (!ok)
                break;
            read.append(file);
            if (!reader.MoreEntries())
                break;
            ok = reader.ArcHeader();
        }
        reader.ArcEnd();
        std::sort(read.begin(), read.end());
        if (!ok || read != expected) {
            std::fprintf(stderr, "fuzz: what the writer wrote (%s) does not read back: %s (%lld files read)\n",
                         compression == bcOn ? "compressed" : "plain", qPrintable(reader.ErrorText()),
                         static_cast<long long>(read.size()));
            std::abort();
        }
    }
    QDir(module).removeRecursively();
    QDir(out).removeRecursively();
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
    // Every other input (by its first byte) is packed and read back too: a
    // pack costs as much as the rest of an input.
    if (size > 0 && (data[0] & 1) == 0)
        RoundTrip(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    Fuzz::EndInput();
    return 0;
}
