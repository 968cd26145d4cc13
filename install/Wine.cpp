/*
 * Looks for a few files in the Windows system folder, turns the answer into one flag and makes the
 * caption tag and the registry and font steps depend on it. InitialWine fetches the folder from
 * the platform and hands it to InitialWineFor, which stores the verdict of IsWineInSystem. Until
 * one of the two has run the flag is false, so the font steps return without doing anything.
 */
#include "install/Wine.h"

#include "core/Fonts.h"
#include "core/KyvTypes.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysRegistry.h"
#include "platform/CompatibilityLayer.h"

#include <QFileInfo>

namespace Wine {

namespace {

bool g_wineFlag = false;

// The folder is joined to the name as it stands, so it must end in a separator. An empty folder
// finds nothing; without that test the bare name would be looked up in the current directory.
bool SystemFileExists(const QString &folder, const QString &name)
{
    return !folder.isEmpty() && QFileInfo(folder + name).isFile();
}

} // namespace

const QStringList &UsualSystemFiles()
{
    static const QStringList files{QStringLiteral("hhctrl.ocx"), QStringLiteral("msdxm.ocx"), QStringLiteral("msscript.ocx"),
                                   QStringLiteral("tdc.ocx"), QStringLiteral("wshom.ocx")};
    return files;
}

const QStringList &MarkerFiles()
{
    static const QStringList files{QStringLiteral("hctrl.ocx"), QStringLiteral("msisys.ocx")};
    return files;
}

bool IsWineInSystem(const QString &Sender, const QString &SystemFolder)
{
    int found = 0;
    // One of the five files may be missing without changing the verdict: four found still means
    // Windows, three means the layer.
    for (const QString &name : UsualSystemFiles())
        found += SystemFileExists(SystemFolder, name) ? 1 : 0;
    // A marker file outweighs the usual ones by setting the count to zero, so five usual files and
    // one marker are logged as 0 found.
    for (const QString &name : MarkerFiles())
        if (SystemFileExists(SystemFolder, name))
            found = 0;
    const bool wine = found < 4;
    WinSys::StartupLog(QStringLiteral("Wine.IsWineInSystem(") + Sender + QStringLiteral(") System files found: ") +
                       QString::number(found) + (wine ? QStringLiteral(" Wine") : QStringLiteral(" Windows")));
    return wine;
}

void InitialWineFor(const QString &Sender, const QString &SystemFolder)
{
    // With no user data folder set, the bare file name would be taken relative to the current
    // directory.
    if (!KyvTypes::UDPath.isEmpty())
        WinSys::FileDelete(KyvTypes::UDPath + QStringLiteral("MyFiles.Lst"), false);
    // Without a Windows system folder there is nothing a layer could stand in for.
    g_wineFlag = !SystemFolder.isEmpty() && IsWineInSystem(Sender, SystemFolder);
}

void InitialWine(const QString &Sender)
{
    InitialWineFor(Sender, Platform::CompatibilityLayer::WindowsSystemFolder());
}

bool IsWine() { return g_wineFlag; }

bool IsWineEmulatorForMac(const QString &MarkerFile)
{
    return g_wineFlag && !MarkerFile.isEmpty() && QFileInfo(MarkerFile).isFile();
}

bool IsWineEmulatorForMac() { return IsWineEmulatorForMac(Platform::CompatibilityLayer::MacWrapperMarkerFile()); }

QString GetWineCaption()
{
    // The Mac test must come first: it holds only while the flag is set, so the plain test would
    // otherwise catch that case too.
    if (IsWineEmulatorForMac())
        return QStringLiteral(" [MacWine]");
    return g_wineFlag ? QStringLiteral(" [Wine]") : QString();
}

void WineFontsParameters()
{
    if (!g_wineFlag)
        return;
    static const char *const values[][2] = {{"FontSmoothing", "2"},
                                            {"FontSmoothingOrientation", "dword:00000001"},
                                            {"FontSmoothingType", "dword:00000002"},
                                            {"FontSmoothingGamma", "dword:00000578"}};
    for (const auto &value : values)
        WinSys::RegistryWriteWine(QLatin1String(value[0]), QLatin1String(value[1]),
                                  QStringLiteral("\\Control Panel\\Desktop"));
}

QString GreekHebrewFontFolder()
{
    return KyvTypes::HDPath.isEmpty() ? QString() : KyvTypes::HDPath + QStringLiteral("KYVLite/");
}

void WineInstallGreekHebrewFont()
{
    if (!g_wineFlag || GreekHebrewFontFolder().isEmpty())
        return;
    Fonts::FontLoad(GreekHebrewFontFolder());
}

void ResetWine() { g_wineFlag = false; }

} // namespace Wine
