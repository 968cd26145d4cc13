/*
 * Matches names against wildcard patterns and filters the folder listings that QDir supplies. Two
 * dialects share the recursive MatchFrom: MatchesWildcard, used by FindFiles, ignores case, takes
 * "[" as an ordinary character and lets a trailing ".*" match a name without a dot, while
 * MatchesNameFilter, used by EntryInfoList, understands sets and takes its case rule from the
 * caller. FindFiles turns the entries that match into FoundEntry records; EntryInfoList keeps the
 * QFileInfo objects, and EntryList reduces those to names.
 */
#include "platform/FindFiles.h"

#include "platform/FileApi.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace Platform {

namespace {

bool SameChar(QChar a, QChar b, Qt::CaseSensitivity cs)
{
    return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

// The set opened by the '[' at Pattern[p]: whether C is in it, and End past
// its ']'. False with End = -1 when no ']' closes it (the '[' is then literal).
bool InSet(QChar c, QStringView pattern, qsizetype p, Qt::CaseSensitivity cs, qsizetype &end)
{
    qsizetype i = p + 1;
    const bool negated = i < pattern.size() && (pattern[i] == u'!' || pattern[i] == u'^');
    if (negated)
        ++i;
    const qsizetype first = i;
    bool found = false;
    for (; i < pattern.size(); ++i) {
        // A "]" in first place is a member, not the end: "[]a]" holds "]" and "a", and "[!]]"
        // accepts any character but "]".
        if (pattern[i] == u']' && i > first) {
            end = i + 1;
            return found != negated;
        }
        // A "-" right before the closing "]" makes no range, so "[a-]" holds "a" and "-".
        if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            const QChar low = pattern[i], high = pattern[i + 2];
            const auto in = [&](QChar x) { return x >= low && x <= high; };
            // The bounds are compared as written, so both cases of the character are tried: "q" is
            // in "[A-Z]" through "Q" when case is ignored.
            if (in(c) || (cs == Qt::CaseInsensitive && (in(c.toLower()) || in(c.toUpper()))))
                found = true;
            i += 2;
        } else if (SameChar(c, pattern[i], cs)) {
            found = true;
        }
    }
    end = -1;
    return false;
}

// Name from N against Pattern from P: "*" any run, "?" any one character,
// and with Sets "[...]" one of a set; any other character itself.
bool MatchFrom(QStringView name, qsizetype n, QStringView pattern, qsizetype p, Qt::CaseSensitivity cs, bool sets)
{
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == u'*') {
            while (p < pattern.size() && pattern[p] == u'*')
                ++p;
            if (p == pattern.size())
                return true;
            // The star takes one more character on each try: for "ab.txt" against "*.txt" the rest
            // ".txt" fails at 0 and 1 and matches at 2.
            for (qsizetype k = n; k <= name.size(); ++k)
                if (MatchFrom(name, k, pattern, p, cs, sets))
                    return true;
            return false;
        }
        if (n >= name.size())
            return false;
        // An unclosed "[" leaves end at -1 and falls through to the literal comparison below, so
        // "[ab" matches the name "[ab".
        if (sets && pc == u'[') {
            qsizetype end = -1;
            const bool in = InSet(name[n], pattern, p, cs, end);
            if (end >= 0) {
                if (!in)
                    return false;
                ++n;
                p = end;
                continue;
            }
        }
        if (pc != u'?' && !SameChar(pc, name[n], cs))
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
    // Permissions are read through a link to its target, so a link is never marked read-only on
    // the target's account.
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
        MatchFrom(name, 0, QStringView(pattern).chopped(2), 0, Qt::CaseInsensitive, false))
        return true;
    // Reached also when the shortened pattern above failed. That shortening is why "readme"
    // matches "read*.*": the name has no dot, so it is compared with "read*".
    return MatchFrom(name, 0, pattern, 0, Qt::CaseInsensitive, false);
}

bool MatchesNameFilter(QStringView name, QStringView pattern, Qt::CaseSensitivity cs)
{
    return MatchFrom(name, 0, pattern, 0, cs, true);
}

QFileInfoList EntryInfoList(const QDir &dir, const QStringList &patterns, QDir::Filters filters, QDir::SortFlags sort)
{
    // With an empty name list QDir filters by kind only; the patterns are applied below, and
    // removing entries leaves the sorted order intact.
    QFileInfoList infos = dir.entryInfoList(QStringList(), filters, sort);
    if (patterns.isEmpty() || patterns.contains(QStringLiteral("*")))
        return infos;
    const Qt::CaseSensitivity cs = filters.testFlag(QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    infos.removeIf([&](const QFileInfo &info) {
        if (filters.testFlag(QDir::AllDirs) && info.isDir())
            return false;
        const QString name = info.fileName();
        return std::none_of(patterns.begin(), patterns.end(),
                            [&](const QString &pattern) { return MatchesNameFilter(name, pattern, cs); });
    });
    return infos;
}

QStringList EntryList(const QDir &dir, const QStringList &patterns, QDir::Filters filters, QDir::SortFlags sort)
{
    QStringList names;
    for (const QFileInfo &info : EntryInfoList(dir, patterns, filters, sort))
        names << info.fileName();
    return names;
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
    // This comparison is case-sensitive and ignores the locale, so "B" comes before "a".
    std::sort(found.begin(), found.end(),
              [](const FoundEntry &a, const FoundEntry &b) { return QString::compare(a.name, b.name) < 0; });
    return found;
}

} // namespace Platform
