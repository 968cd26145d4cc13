#include "platform/FileNameResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Platform {

namespace {

QString Join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString FindNameInFolder(const QString &Folder, const QString &Name)
{
    if (Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String(".."))
        return Name;
    const QString base = Folder.isEmpty() ? QStringLiteral(".") : Folder;
    if (QFileInfo::exists(Join(base, Name)))
        return Name;
    QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    for (const QString &entry : entries)
        if (entry.compare(Name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

QString ResolveFileName(const QString &Path)
{
    if (Path.isEmpty() || QFileInfo::exists(Path))
        return Path;
    const QString path = QDir::fromNativeSeparators(Path);
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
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
