/*
 * Makes folder chains with a mode the caller picks and takes group and other rights off a regular
 * file, through direct POSIX calls so that a folder has its mode from the moment it exists.
 */
#include "install/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace PrivateFiles {

bool MakeFolder(const QString &folder, QString *cause) { return MakeFolders(folder, 0700, cause); }

bool MakeFolders(const QString &folder, unsigned mode, QString *cause)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    // The missing folders, from the outermost in, each made with Mode.
    QStringList missing;
    for (QString path = clean; !path.isEmpty() && !QFileInfo::exists(path); path = QFileInfo(path).path()) {
        missing.prepend(path);
        if (path == QFileInfo(path).path())
            break;
    }
    for (const QString &path : std::as_const(missing)) {
        // EEXIST passes when a folder is there after all, made by another process since the scan
        // above.
        if (::mkdir(QFile::encodeName(path).constData(), mode_t(mode)) == 0 || (errno == EEXIST && QFileInfo(path).isDir()))
            continue;
        if (cause)
            *cause = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (QFileInfo(clean).isDir())
        return true;
    if (cause)
        *cause = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    return false;
}

void KeepToOwner(const QString &file)
{
    struct stat info = {};
    const QByteArray name = QFile::encodeName(file);
    // lstat() does not follow a link, so a link fails S_ISREG and its target keeps its mode; 0644
    // becomes 0600.
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0)
        return;
    ::chmod(name.constData(), info.st_mode & 0700);
}

} // namespace PrivateFiles
