#pragma once
// The system's directory search ("find first" / "find next"): all entries of
// one folder whose names match a wildcard pattern, "*" for any run of
// characters and "?" for any one character, without regard to case; "*.*"
// matches every name. "." and ".." are not reported.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace Platform {

struct FoundEntry {
    QString name;            // without folder
    quint32 attributes = 0;  // FileAttribute bits (platform/FileApi.h), Normal not set
    qint64 size = 0;
    QDateTime lastWrite;     // UTC
    bool isSymLink = false;  // the entry itself is a symbolic link
};

// Pattern is a folder plus a name pattern ("/a/b/*.txt"); a pattern without a
// folder searches the current folder. Entries come in the order of their names
// (ordinal), so that repeated searches agree.
std::vector<FoundEntry> FindFiles(const QString &pattern);

// Wildcard comparison of one name with one pattern, as FindFiles does it.
bool MatchesWildcard(const QString &name, const QString &pattern);

// A folder's entries as QDir lists them with name filters ("*", "?" and
// "[...]" sets; without regard to case unless Filters has QDir::CaseSensitive;
// folders pass unfiltered with QDir::AllDirs), in Sort's order, the patterns
// matched here rather than compiled to regular expressions each time.
QFileInfoList EntryInfoList(const QDir &dir, const QStringList &patterns, QDir::Filters filters,
                            QDir::SortFlags sort = QDir::NoSort);
QStringList EntryList(const QDir &dir, const QStringList &patterns, QDir::Filters filters,
                      QDir::SortFlags sort = QDir::NoSort);
// One name against one such pattern.
bool MatchesNameFilter(QStringView name, QStringView pattern, Qt::CaseSensitivity cs);

} // namespace Platform
