// A directory backup's batch "KyvBackup.Bat" (a text the user may edit): run
// line by line over a scratch source and target as the worker runs it. Every
// line that names a path outside them must be refused: nothing outside the
// two folders may change. "SRC/", "TGT/" and "OUT/" in the input stand for
// the scratch source, target and a folder outside both.
#include "fuzz/FuzzSupport.h"
#include "core/KyvTypes.h"
#include "install/DirBkup.h"
#include "install/ExecCommand.h"
#include "platform/StringList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

QString Source() { return Fuzz::Scratch() + QStringLiteral("Source/"); }
QString Target() { return Fuzz::Scratch() + QStringLiteral("Target/"); }
QString Outside() { return Fuzz::Scratch() + QStringLiteral("Outside/"); }
QString Trash() { return Fuzz::Scratch() + QStringLiteral("Trash/"); }

void Touch(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Every entry below Folder with its size.
QStringList Listing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

QStringList g_outside;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    DirBkup::InitializationDirBkup();
    Touch(Outside() + QStringLiteral("Letter.txt"), "dear");
    Touch(Outside() + QStringLiteral("Sub/Books.dat"), "ledger");
    g_outside = Listing(Outside());
    QDir().mkpath(Trash());
    DirExec::SetRecycler([](const QString &file) {
        return QFile::rename(file, Trash() + QFileInfo(file).fileName());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir(Source()).removeRecursively();
    QDir(Target()).removeRecursively();
    Touch(Source() + QStringLiteral("Genesis.txt"), "In the beginning");
    Touch(Source() + QStringLiteral("Notes/Books2024.dat"), "ledger");
    QDir().mkpath(Target());
    // "SRC/", "TGT/" and "OUT/" stand for the scratch folders, so that inputs
    // reach real paths inside and outside the run.
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    text.replace(QStringLiteral("SRC/"), Source()).replace(QStringLiteral("TGT/"), Target());
    text.replace(QStringLiteral("OUT/"), Outside());
    const QString batch = Fuzz::Put(KyvTypes::UDPath, DirBkup::BatchFileName, text.toUtf8());
    DirBkup::State().BatchPath = batch;
    DirBkup::State().CommandTotal = 10;
    FuzzGuard([&] {
        DirBkup::SetRunning(true);
        DirExec::CmdExecBackground(batch, Target(), 0, DirExec::RunFolders({Source()}, Target()), nullptr,
                                   DirBkup::State());
    });
    DirBkup::SetRunning(false);
    if (Listing(Outside()) != g_outside) {
        std::fprintf(stderr, "fuzz: a batch line changed a file outside the backup's folders\n");
        std::abort();
    }
    QFile::remove(batch);
    QFile::remove(DirBkup::CopyErrorsPath());
    if (DirBkup::CopyErrors())
        DirBkup::CopyErrors()->Clear();
    QDir(Trash()).removeRecursively();
    QDir().mkpath(Trash());
    Fuzz::EndInput();
    return 0;
}
