#pragma once
// The special folders the program asks the system for, from the XDG base
// directories (QStandardPaths honours XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_DOCUMENTS_DIR and the rest). Folders are returned without a trailing
// separator, with "/" as separator.
#include <QString>

namespace Platform::SpecialFolders {

QString DocumentsFolder();   // the user's documents
QString DesktopFolder();     // the user's desktop
QString DataHomeFolder();    // XDG_DATA_HOME (per-user program data)
QString ConfigHomeFolder();  // XDG_CONFIG_HOME (per-user settings)
QString CacheHomeFolder();   // XDG_CACHE_HOME (per-user cache files)
QString SystemFolder();      // the first system-wide configuration folder (XDG_CONFIG_DIRS)
QString FontFolder();        // the user's font folder
QString TempFolder();        // the temporary folder
QString ProgramFolder();     // the folder of the running program

// The user data folder of this program: DataHomeFolder() + "/Valdrune".
QString UserDataFolder();

// The Windows primary language id of the user's interface language, taken
// from LC_ALL, LC_MESSAGES or LANG (9 English, 7 German, ...); 0 when unknown.
int UserPrimaryLanguageId();
// The same for a locale name such as "de_DE.UTF-8".
int PrimaryLanguageIdOfLocale(const QString &localeName);

} // namespace Platform::SpecialFolders
