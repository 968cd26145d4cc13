// kyvbench archive MODULEFOLDER ARCHIVE: packs a module folder the way the
// backup does (compressed volumes of 1,456,640 bytes) into ARCHIVE.1nn/.8nn,
// ARCHIVE being the archive's folder and name without suffix.
// kyvbench restore ARCHIVE USERDATAFOLDER: installs an archive (its first
// volume, or its path without suffix) the way the start-up does into
// USERDATAFOLDER/NAME and registers it in that folder's catalogue.
#include "bench/Bench.h"
#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "install/ArcTypes.h"
#include "install/BackupArchive.h"
#include "install/Restore.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Bench {

namespace {

QString Folder(const QString &path)
{
    const QString absolute = QDir(path).absolutePath();
    return absolute.endsWith(u'/') ? absolute : absolute + u'/';
}

} // namespace

int Archive(const QStringList &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kyvbench archive MODULEFOLDER ARCHIVE\n");
        return 2;
    }
    const QString module = Folder(args[0]);
    const QFileInfo archive(args[1]);
    // The archive's folder, when missing, is made by the writer, as a
    // backup's: for the user's account alone.
    TDBControl version;
    const QString title = version.VersionLoad(module, module) ? version.ModuleTitle() : archive.fileName();
    QString error;
    if (!BackupArchive::ArchiveFolder(module, Folder(archive.absolutePath()), archive.fileName(), title,
                                      ArcTypes::bcOn, &error)) {
        std::fprintf(stderr, "archive: %s\n", qPrintable(error));
        return 1;
    }
    const QStringList volumes = QDir(archive.absolutePath())
                                    .entryList({archive.fileName() + QStringLiteral(".[18]??")}, QDir::Files, QDir::Name);
    for (const QString &volume : volumes)
        std::printf("%s\n", qPrintable(archive.absolutePath() + u'/' + volume));
    return 0;
}

int Restore(const QStringList &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kyvbench restore ARCHIVE USERDATAFOLDER\n");
        return 2;
    }
    const QFileInfo archive(args[0]);
    const QString name = ArcTypes::IsFirstVolumeName(archive.fileName()) ? archive.completeBaseName() : archive.fileName();
    // The name becomes a folder in the user data folder: one plain folder
    // name, never ".." or a path that leads out of it.
    if (!ArcTypes::IsSafeStoredName(name) || name.contains(u'/') || name.contains(u'\\')) {
        std::fprintf(stderr, "restore: \"%s\" is no module name\n", qPrintable(name));
        return 2;
    }
    const QString userData = Folder(args[1]);
    QDir().mkpath(userData);
    KyvTypes::UDPath = userData;
    KyvTypes::SDPath = userData;
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::BibleCtl->FileLoad(userData);
    // The catalogue is written as the program writes it after its start-up:
    // under the program's name, not the reset mark a folder without a
    // catalogue gets (which would make the next load delete the catalogue).
    // It is written only when the module registered.
    BibleFil::BibleCtl->SetPgm(Startup::ProductName + u' ' + Startup::ProgramVersionText);
    TRestore restore;
    restore.SetupInstallFlg = true;
    const bool installed = restore.FormInstall(Folder(archive.absolutePath()), name, userData + name + u'/', false);
    delete BibleFil::BibleCtl;
    BibleFil::BibleCtl = nullptr;
    if (!installed) {
        std::fprintf(stderr, "restore: %s\n", qPrintable(restore.LastError));
        return 1;
    }
    for (const QString &file : std::as_const(restore.Restored))
        std::printf("%s\n", qPrintable(file));
    return 0;
}

} // namespace Bench
