#include "platform/FileNameResolver.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool IsAscii(const char *text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

QString Join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Calls Visit with the name of every entry of Folder. The names are read in
// blocks into a buffer on the stack: a look-up allocates nothing (a
// directory stream takes a block of 32 KB from the heap each time). False
// when the folder cannot be opened.
template <typename Visit>
bool ForEachName(const char *folder, Visit &&visit)
{
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    alignas(struct dirent64) char buffer[4096];
    for (;;) {
        const ssize_t filled = ::getdents64(fd, buffer, sizeof buffer);
        if (filled <= 0)
            break;
        for (ssize_t at = 0; at < filled;) {
            const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
            visit(entry->d_name);
            at += entry->d_reclen;
        }
    }
    ::close(fd);
    return true;
}

// Whether Path names an existing entry (a link, what it leads to), as
// QFileInfo::exists answers, without building a file-information object.
bool Exists(const QString &path)
{
    struct stat info;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// The entry of Base whose name equals Name ignoring case, looked for in the
// folder's listing; Name is known not to exist as written.
QString FindByListing(const QString &base, const QString &Name)
{
    // The folder's names read straight from the directory: a name that does
    // not exist yet (a new file, a rename's target) is looked up in big
    // folders thousands of times in a row, and a file-information object for
    // every entry made each look-up cost as much as the work itself.
    const QByteArray wanted = Name.toUtf8();
    const bool asciiName = IsAscii(wanted.constData(), size_t(wanted.size()));
    QString best;
    const bool opened = ForEachName(QFile::encodeName(base).constData(), [&](const char *name) {
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            return;
        const size_t length = std::strlen(name);
        if (asciiName && IsAscii(name, length)) {
            // Plain ASCII on both sides: case folding is the ASCII one.
            if (length != size_t(wanted.size()) || qstrnicmp(name, wanted.constData(), qsizetype(length)) != 0)
                return;
        } else if (QFile::decodeName(name).compare(Name, Qt::CaseInsensitive) != 0) {
            return;
        }
        const QString found = QFile::decodeName(name);
        if (best.isNull() || found.compare(best) < 0)
            best = found;
    });
    return opened ? best : QString();
}

} // namespace

bool ForEachNameInFolder(const QString &Folder, const std::function<void(const char *Name)> &Visit)
{
    return ForEachName(QFile::encodeName(Folder.isEmpty() ? QStringLiteral(".") : Folder).constData(),
                       [&](const char *name) {
                           if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                               Visit(name);
                       });
}

QString FindNameInFolder(const QString &Folder, const QString &Name)
{
    if (Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String(".."))
        return Name;
    const QString base = Folder.isEmpty() ? QStringLiteral(".") : Folder;
    if (Exists(Join(base, Name)))
        return Name;
    return FindByListing(base, Name);
}

QString ResolveFileName(const QString &Path)
{
    if (Path.isEmpty() || Exists(Path))
        return Path;
    // The separator is '/' already: this file system's names are looked
    // up as they are listed.
    const QString &path = Path;
    // The usual case, a file missing as written in a folder that exists as
    // written: one listing of that folder, no splitting of the path.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && slash < path.size() - 1 && !path.contains(QLatin1String("//"))) {
        const QString folder = path.left(slash);
        if (Exists(folder)) {
            const QString name = path.mid(slash + 1);
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                return Path;
            const QString found = FindByListing(folder, name);
            return found.isEmpty() ? Path : Join(folder, found);
        }
    }
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    // A folder that exists as written resolves to itself, name by name: the
    // look-up starts below the deepest one (for a missing file, its folder),
    // not at the root.
    qsizetype from = 0;
    for (qsizetype depth = parts.size() - 1; depth > 0; --depth) {
        QString folder = resolved;
        for (qsizetype i = 0; i < depth; ++i)
            folder = Join(folder, parts.at(i));
        if (Exists(folder)) {
            resolved = folder;
            from = depth;
            break;
        }
    }
    for (qsizetype i = from; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const QString found = FindNameInFolder(resolved, part);
        if (found.isEmpty())
            return Path;
        resolved = Join(resolved, found);
    }
    if (path.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved;
}

QString ResolvePathInFolder(const QString &Folder, const QString &Name)
{
    const QString folder = ResolveFileName(QDir::fromNativeSeparators(Folder));
    const QString found = FindNameInFolder(folder, Name);
    return Join(folder, found.isEmpty() ? Name : found);
}

} // namespace Platform
