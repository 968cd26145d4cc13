// The settings files. KYV_FUZZ_FILE says which one the input is:
//   "User.Ini"      the user's configuration: loaded as the start loads it
//                   (every [Install] and [Configure] value, the fonts), its
//                   [Registry] keys and flags read, saved and loaded again;
//                   a key written must then read back as written.
//   "Registry.Ini"  the current user's registry file: the program's keys
//                   read, a value written, read back (it must come back as
//                   written when the write was taken) and its key deleted.
#include "core/KyvTypes.h"
#include "core/WinSysRegistry.h"
#include "fuzz/FuzzSupport.h"
#include "shell/Configur.h"
#include "shell/MemIniFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const QString Kind = QStringLiteral(KYV_FUZZ_FILE);

void Check(bool sound, const char *what)
{
    if (!sound) {
        std::fprintf(stderr, "fuzz: %s\n", what);
        std::abort();
    }
}

void ReadUserIni()
{
    Configur::LoadUserConfiguration();
    // Each key read by the program's routine parses the whole file again: the
    // program's keys are read from one parse of it, the routine itself by the
    // flags below, and one key both ways must agree.
    const TMemIniFile ini(Configur::UserConfigurationFileName());
    for (const Configur::TRegistryKey &key : Configur::LinuxRegistryKeys)
        ini.ReadString(QStringLiteral("Registry"), QLatin1String(key.Key), QString());
    const QString first = QLatin1String(Configur::LinuxRegistryKeys[0].Key);
    Check(Configur::IniRegistryRead(first) == ini.ReadString(QStringLiteral("Registry"), first, QString()),
          "a [Registry] key of User.Ini reads differently through the program's routine");
    for (const char *flag : {"ScanForKyvCD", "ScanForAudioCD", "LoadDefaultDesktop", "RebuildSystemLibrary",
                             "SocketsAllowNetwork"})
        Configur::IniRegistryFlag(QLatin1String(flag));
    Configur::IsEditorFontAssigned();
    Configur::IsPrinterFontAssigned();
    if (!Configur::SaveUserConfiguration())
        return;
    Configur::LoadUserConfiguration();
    Configur::IniRegistryWrite(QStringLiteral("FuzzWritten"), QStringLiteral("Fuzz value 1"));
    Check(Configur::IniRegistryRead(QStringLiteral("FuzzWritten")) == QLatin1String("Fuzz value 1"),
          "a [Registry] key of User.Ini does not read back as written");
}

void ReadRegistryIni()
{
    const QString key = WinSys::RegistryKYVPath();
    for (const char *name : {"InstallPath", "DataPath", "Version", "SharedPath", "Language"})
        WinSys::RegistryRead(QLatin1String(name));
    WinSys::RegistryReadEx(QStringLiteral("Shell Folders"), QStringLiteral("Software\\Microsoft"),
                           WinSys::HKEY_CURRENT_USER);
    const QString value = QStringLiteral("Fuzz = [value] 100%\r\nnext");
    if (WinSys::RegistryWriteEx(QStringLiteral("FuzzName"), value, key, WinSys::HKEY_CURRENT_USER))
        Check(WinSys::RegistryReadEx(QStringLiteral("FuzzName"), key, WinSys::HKEY_CURRENT_USER) == value,
              "a registry value does not read back as written");
    WinSys::RegistryDelete(QString(), WinSys::ukCurrentUser);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The registry file lies in the configuration home, here inside the scratch folder.
    const QByteArray base = qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray config = base + "/kyvfuzz-config-XXXXXX";
    if (!mkdtemp(config.data()))
        std::abort();
    qputenv("XDG_CONFIG_HOME", config);
    Fuzz::Start();
    std::atexit([] { QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (Kind == QLatin1String("User.Ini")) {
        Fuzz::Put(KyvTypes::UDPath, QStringLiteral("User.Ini"), data, size);
        FuzzGuard(ReadUserIni);
    } else {
        const QString path = WinSys::RegistryFileName(WinSys::HKEY_CURRENT_USER);
        Fuzz::Put(path.left(path.lastIndexOf(QLatin1Char('/')) + 1), QStringLiteral("Registry.Ini"), data, size);
        FuzzGuard(ReadRegistryIni);
    }
    Fuzz::EndInput();
    return 0;
}
