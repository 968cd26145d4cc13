#include "lite/ui/user/Form_BookMark.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/ui/user/User.h"

#include <exception>

namespace Form_BookMark {

QString CurrentBookmark;

namespace {

QString BookmarkFolder()
{
    if (auto *catalogue = DbConfiguration::Current())
        return catalogue->BookmarkPath;
    return DBGlobal::UserDataFolder() + QStringLiteral("Bookmarks/");
}

} // namespace

QString GetBookmarkPath(const QString &name) { return Common::PathMake(BookmarkFolder(), name + QStringLiteral(".Usr")); }

QStringList GetBookmarks()
{
    QStringList names;
    const QString folder = BookmarkFolder();
    if (!IOLib::DirectoryExists(folder))
        return names;
    for (const QString &file : IOLib::DirectoryFilenames(folder, QStringLiteral("*.Usr")))
        names << IOLib::ExtractFilePrefix(file);
    Common::StringDynArraySort(names);
    return names;
}

QString GetBookmarkRunNumber(const QString &name) { return IOLib::FileAgeSortDate(GetBookmarkPath(name)); }

QString GetCurrentBookmarkPath()
{
    QString name = QLatin1String(DefaultBookmarkName);
    QString best = GetBookmarkRunNumber(QString());
    for (const QString &candidate : GetBookmarks()) {
        const QString date = GetBookmarkRunNumber(candidate);
        if (date >= best) {
            name = candidate;
            best = date;
        }
    }
    return name;
}

bool LoadUserSettings(const QString &name)
{
    Global::TRoutine trace("Form_BookMark.LoadUserSettings");
    if (name.isEmpty())
        return true;
    try {
        User::Settings().LoadUserSettings(name);
        return true;
    } catch (const std::exception &) {
        // The bookmark stays on disk: a damaged file is the user's to keep or remove.
        Debug::ShowSystemError(QStringLiteral("Error loading bookmark: ") + name + QStringLiteral("."));
        return false;
    }
}

bool IsValidBookmarkName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.startsWith(u'.') || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

} // namespace Form_BookMark
