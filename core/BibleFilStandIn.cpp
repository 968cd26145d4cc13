/*
 * Points the global folder paths at the program's and the user's data folders, then raises a flag
 * for Exists to report; Free lowers only that flag, so the paths stay set.
 */
#include "core/BibleFilStandIn.h"

#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "platform/SpecialFolders.h"

#include <QDir>

namespace BibleFilStandIn {

namespace {
bool exists = false;

QString WithSeparator(const QString &folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }
} // namespace

void InitialBibleCtl()
{
    using namespace KyvTypes;
    HDPath = WithSeparator(Platform::SpecialFolders::ProgramFolder());
    UDPath = WithSeparator(Platform::SpecialFolders::UserDataFolder());
    // Made before the start-up log is pointed into it.
    QDir().mkpath(UDPath);
    SDPath = UDPath;
    SPPath.clear();
    CDPath.clear();
    WinSys::SetStartupLogPath(UDPath);
    exists = true;
}

bool Exists() { return exists; }
void Free() { exists = false; }

} // namespace BibleFilStandIn
