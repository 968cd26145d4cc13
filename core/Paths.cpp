/*
 * Keeps the lines of a small key=value file in one process-wide list, made at start-up or on first
 * use. Reads and updates both go through FindKey, which scans that list, so they agree on which
 * line a key owns. Updates change memory only: SaveConfigurationPaths must follow for them to
 * reach the disk, and LoadConfigurationPaths drops whatever was not saved.
 */
#include "core/WinSys.h"
#include "core/Paths.h"

#include "core/FoundationStandIns.h"
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"

namespace Paths {

namespace {

const QString kOwner = QStringLiteral("Paths.InitializationPaths:SystemPaths");
const QString kFileName = QStringLiteral("Paths.Ini");
TStringList *g_systemPaths = nullptr;

// The list, made on first use when a caller comes before the start-up.
TStringList &Lines()
{
    if (!g_systemPaths)
        g_systemPaths = StrngLst::TStringListCreate(kOwner);
    return *g_systemPaths;
}

QString PathsFile(const QString &folder) { return WinSys::PathCombine(folder, kFileName); }

} // namespace

void InitializationPaths()
{
    // An earlier list goes first, so a repeated call starts empty instead of leaking the old one.
    FinalizationPaths();
    g_systemPaths = StrngLst::TStringListCreate(kOwner);
}

void FinalizationPaths()
{
    StrngLst::TStringListFreeAndNil(kOwner, g_systemPaths);
}

QString GetPublicKey() { return QStringLiteral("Public="); }

// The closing "=" keeps one user name from matching a longer one: "User_ann=" does not find
// "User_anna=".
QString GetUserKey() { return QStringLiteral("User_") + WinSys::SysGetUserName() + QLatin1Char('='); }

int FindKey(const QString &key)
{
    if (!IsPathsEnabled())
        return -1;
    const TStringList &lines = Lines();
    // With duplicate keys the first line wins, for reading and for replacing alike.
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i].startsWith(key))
            return i;
    return -1;
}

bool IsKeySet(const QString &key) { return FindKey(key) != -1; }

bool IsPublicKeySet() { return IsKeySet(GetPublicKey()); }

bool IsUserKeySet() { return IsKeySet(GetUserKey()); }

QString ReadConfiguration(const QString &key, const QString &defaultValue)
{
    const int index = FindKey(key);
    // Cuts the key off the line: "Public=/srv/data" without the 7 characters of "Public=" gives
    // "/srv/data". A key with nothing after it gives an empty string, not the default.
    return index < 0 ? defaultValue : Lines()[index].mid(key.size());
}

QString GetPublicPath(const QString &defaultValue) { return ReadConfiguration(GetPublicKey(), defaultValue); }

QString GetUserPath(const QString &defaultValue) { return ReadConfiguration(GetUserKey(), defaultValue); }

// False is not only a failure: it also means that the key was new and its line was added.
bool UpdateConfiguration(const QString &key, const QString &value)
{
    if (!IsPathsEnabled())
        return false;
    const int index = FindKey(key);
    if (index >= 0) {
        Lines().Put(index, key + value);
        return true;
    }
    Lines().Add(key + value);
    return false;
}

bool SetPublicPath(const QString &path) { return UpdateConfiguration(GetPublicKey(), path); }

bool SetUserPath(const QString &path) { return UpdateConfiguration(GetUserKey(), path); }

bool LoadConfigurationPaths(const QString &folder)
{
    if (!IsPathsEnabled())
        return false;
    // Folder names are taken as they are: the standard loader's typographic
    // conversion would turn the apostrophe of "/home/o'brien/" into U+2019
    // and point the program at a folder that does not exist.
    const QString file = PathsFile(folder);
    // Cleared before the file is looked for, so a missing file leaves no lines of an earlier
    // folder.
    Lines().Clear();
    if (!WinSys::File_Exists(file))
        return false;
    return StrngLst::LoadFromFileCheckForInvalidUnicodeHeader(Lines(), file);
}

bool SaveConfigurationPaths(const QString &folder)
{
    if (!IsPathsEnabled())
        return false;
    const QString file = PathsFile(folder);
    const bool saved = Lines().IsEmpty() ? WinSys::FileDelete(file, true) : StrngLst::SaveToFile(Lines(), file, false);
    if (!saved)
        IOLib::SignalContinue(QStringLiteral("Paths.SaveConfigurationPaths Save failed for ") + file);
    return saved;
}

void ResetPaths(const QString &folder)
{
    if (!IsPathsEnabled())
        return;
    WinSys::FileDelete(PathsFile(folder), true);
    Lines().Clear();
}

bool IsPathsEnabled() { return true; }

// Unlike Lines(), this does not make the list, so callers must expect null.
const TStringList *SystemPaths() { return g_systemPaths; }

} // namespace Paths
