#include "platform/FindFiles.h"

#include "platform/FileApi.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace Platform {

namespace {

bool Match(const QString &name, qsizetype n, const QString &pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == QLatin1Char('*')) {
            while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = n; k <= name.size(); ++k)
                if (Match(name, k, pattern, p))
                    return true;
            return false;
        }
        if (n >= name.size())
            return false;
        if (pc != QLatin1Char('?') && pc.toCaseFolded() != name[n].toCaseFolded())
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

quint32 AttributesOf(const QFileInfo &info)
{
    quint32 attributes = 0;
    // Devices, pipes, sockets and dangling links are the system's own entries.
    if (!info.isDir() && !info.isFile())
        attributes |= FileAttribute::System;
    if (info.isDir())
        attributes |= FileAttribute::Directory;
    if (info.exists() && !info.isSymLink() && !(info.permissions() & QFileDevice::WriteOwner))
        attributes |= FileAttribute::ReadOnly;
    if (info.fileName().startsWith(QLatin1Char('.')))
        attributes |= FileAttribute::Hidden;
    return attributes;
}

} // namespace

bool MatchesWildcard(const QString &name, const QString &pattern)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // A trailing ".*" also matches names without an extension.
    if (pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')) &&
        Match(name, 0, pattern.chopped(2), 0))
        return true;
    return Match(name, 0, pattern, 0);
}

std::vector<FoundEntry> FindFiles(const QString &pattern)
{
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : pattern.left(slash));
    const QString namePattern = pattern.mid(slash + 1);
    std::vector<FoundEntry> found;
    if (namePattern.isEmpty())
        return found;
    QDir dir(folder);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos) {
        if (!MatchesWildcard(info.fileName(), namePattern))
            continue;
        FoundEntry entry;
        entry.name = info.fileName();
        entry.isSymLink = info.isSymLink();
        entry.attributes = AttributesOf(info);
        entry.size = info.isDir() ? 0 : info.size();
        entry.lastWrite = info.lastModified().toUTC();
        found.push_back(entry);
    }
    std::sort(found.begin(), found.end(),
              [](const FoundEntry &a, const FoundEntry &b) { return QString::compare(a.name, b.name) < 0; });
    return found;
}

} // namespace Platform
