#pragma once
// "Paths.Ini" in the program folder (unit Paths): where an installation keeps
// its shared data folder ("Public=") and each user's data folder
// ("User_" + user name + "="), one key and value a line. Keys match at the
// start of a line, case included; lines matching no key are kept as they are.
// The lines live in the registered list "Paths.InitializationPaths:SystemPaths"
// from InitializationPaths to FinalizationPaths.
#include <QString>

class TStringList;

namespace Paths {

void InitializationPaths();
void FinalizationPaths();

QString GetPublicKey();
QString GetUserKey();
// Index of the first line beginning with Key; -1 when none.
int FindKey(const QString &key);
bool IsKeySet(const QString &key);
bool IsPublicKeySet();
bool IsUserKeySet();
// The text after Key on its line, or Default when the key is absent.
QString ReadConfiguration(const QString &key, const QString &defaultValue);
QString GetPublicPath(const QString &defaultValue);
QString GetUserPath(const QString &defaultValue);
// True when the key's line was replaced; false when the line was appended.
bool UpdateConfiguration(const QString &key, const QString &value);
bool SetPublicPath(const QString &path);
bool SetUserPath(const QString &path);

// Loads Folder's "Paths.Ini"; false (with no lines) when it is missing.
bool LoadConfigurationPaths(const QString &folder);
// Writes the lines to Folder's "Paths.Ini", or deletes that file when there
// are none; a failure is reported.
bool SaveConfigurationPaths(const QString &folder);
// Deletes Folder's "Paths.Ini" and forgets the lines.
void ResetPaths(const QString &folder);
bool IsPathsEnabled();

// The lines in memory (null before InitializationPaths).
const TStringList *SystemPaths();

} // namespace Paths
