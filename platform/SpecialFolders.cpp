/*
 * Finds the user's and the system's standard folders and the user's language, from Qt's standard
 * paths and the environment. The folder functions pass their result through Clean, so callers can
 * append "/name" as UserDataFolder does. Nothing here creates a folder or checks that it exists.
 */
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace Platform::SpecialFolders {

namespace {

QString Clean(const QString &path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

QString Writable(QStandardPaths::StandardLocation location, const QString &fallback)
{
    QString path = QStandardPaths::writableLocation(location);
    // The fallback serves only when Qt knows no location at all.
    return Clean(path.isEmpty() ? fallback : path);
}

} // namespace

QString DocumentsFolder() { return Writable(QStandardPaths::DocumentsLocation, QDir::homePath() + "/Documents"); }
QString DesktopFolder() { return Writable(QStandardPaths::DesktopLocation, QDir::homePath() + "/Desktop"); }
QString DataHomeFolder() { return Writable(QStandardPaths::GenericDataLocation, QDir::homePath() + "/.local/share"); }
QString ConfigHomeFolder() { return Writable(QStandardPaths::GenericConfigLocation, QDir::homePath() + "/.config"); }
QString CacheHomeFolder()
{
    // $XDG_CACHE_HOME when it names an absolute folder, else ~/.cache, read
    // straight from the environment: a short process needs no other folder.
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
    return Clean(folder.startsWith(QLatin1Char('/')) ? folder : QDir::homePath() + QStringLiteral("/.cache"));
}
QString FontFolder() { return Writable(QStandardPaths::FontsLocation, QDir::homePath() + "/.local/share/fonts"); }
QString TempFolder() { return Clean(QDir::tempPath()); }

QString SystemFolder()
{
    // The first non-empty part wins: "/a:/b" gives "/a", and an unset or empty variable gives
    // "/etc/xdg".
    const QStringList dirs = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS")).split(':', Qt::SkipEmptyParts);
    return Clean(dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.first());
}

QString ProgramFolder()
{
    // Qt can tell the program's folder only once the application object exists; before that the
    // working folder stands in.
    if (QCoreApplication::instance())
        return Clean(QCoreApplication::applicationDirPath());
    return Clean(QDir::currentPath());
}

QString UserDataFolder() { return DataHomeFolder() + QStringLiteral("/Valdrune"); }

int PrimaryLanguageIdOfLocale(const QString &localeName)
{
    static const QHash<QString, int> ids = {
        {"af", 54}, {"de", 7}, {"en", 9}, {"es", 10}, {"fr", 12}, {"it", 16},
        {"nl", 19}, {"pt", 22}, {"ro", 24}, {"ru", 25}, {"uk", 34},
    };
    // Cuts territory, encoding and modifier in turn: "de_DE.UTF-8" becomes "de" and gives 7, "C"
    // becomes "c" and gives 0.
    const QString language = localeName.section('_', 0, 0).section('.', 0, 0).section('@', 0, 0).toLower();
    return ids.value(language, 0);
}

int UserPrimaryLanguageId()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = QString::fromLocal8Bit(qgetenv(name));
        // The first variable that is set decides, even when its language is unknown: LC_ALL=C with
        // LANG=de_DE gives 0.
        if (!value.isEmpty())
            return PrimaryLanguageIdOfLocale(value);
    }
    return 0;
}

} // namespace Platform::SpecialFolders
