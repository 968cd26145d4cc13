#pragma once
// The user's configuration file "User.Ini" in the user data folder: the
// global record TUserConfiguration mirrors its sections [Install] and
// [Configure] (rewritten whole on every save), the options record's fonts
// travel as one-line texts there, and section [Registry] holds named flags
// and texts that are read from the file at every call and written at once.
// Every other section (the extra module folders, the disc options, sections
// of later versions) is kept byte for byte.
#include <QString>
#include <QStringList>

#include <functional>

struct TUserConfiguration {
    bool OptScreenReaderMode = false;
    bool OptInstallAudioCD2HD = true;
    bool OptInstallKyvCD2HD = true;
    bool OptInstallSupplementryCDMaterial = false;
    bool OptDoNotShowSplashMenu = false;
    bool OptDoNotShowTutorialMenu = true;
    bool OptLegacyMdiApplication = false;
    bool OptSandboxSupport = true;
    QString OptEditorFont;
    QString OptPrinterFont;
    QString OptStandardMenuFont;
    QString OptLanguage;
    QString OptRegisterValdrune;
    QString OptUserBackupReminder;
    QString OptAutoPathSkipDrives;
    QString OptScalingFactor = QStringLiteral("100");
    QString OptFloatingWindowFontSize;
    QString OptMonitorFixedFont;
    QString OptMonitorFont;
    bool OptUseOneDrive = true;
    bool OptOpeningScreenOption = true;
};

namespace Configur {

extern TUserConfiguration UserConfiguration;

// [Registry] keys this system adds on Linux, with the parts that read them;
// they live in [Registry] so that every save keeps them.
struct TRegistryKey {
    const char *Key;
    const char *ReadBy;
};
extern const TRegistryKey LinuxRegistryKeys[27];

// User data folder + "User.Ini".
QString UserConfigurationFileName();

// Reads [Install] and [Configure] into the record and the fonts into the
// options record. A missing or damaged file gives every default.
void LoadUserConfiguration();
// Writes the record and the fonts back; a failure is reported (the old file
// stays whole) and gives false.
bool SaveUserConfiguration();
// After a whole-installation restore the user data folder holds the
// restored settings until the program ends: nothing in memory is saved over
// them (SaveUserConfiguration and IniRegistryWrite leave User.Ini alone).
void KeepRestoredSettings(bool keep = true);
bool RestoredSettingsKept();
// Reload, show the first-start notice again, ask for every rescan and
// rebuild at the next start, save.
void ResetConfiguration();

// The value of a [Registry] key; "1" for "ScanForKyvCD" and "ScanForAudioCD"
// when missing, empty for any other.
QString IniRegistryRead(const QString &Key);
// Writes the key when its value changes ("LoadDefaultDesktop",
// "RebuildSystemLibrary" and "RebuildSystemDictionary" always).
void IniRegistryWrite(const QString &Key, const QString &Value);
// A [Registry] flag: "1", "T", "t" true; "0", "F", "f", a blank or nothing
// false; anything else is reported and false.
bool IniRegistryFlag(const QString &Key);
// Why the last save of a configuration file failed, as the system says it
// ("<There is not enough space on the disk.>"), for the error message.
QString SaveFailureReason();

bool IsIniValueAssigned(const QString &Value);
bool IsEditorFontAssigned();
// A user whose User.Ini names no editor font gets the editor's first settings:
// line width 70, tab size 8, wrapping on.
void ApplyNewUserEditorSettings();
bool IsPrinterFontAssigned();
// Prefix + "_" + the file name without its folder.
QString GetFileNameKey(const QString &Path, const QString &Prefix);

void SandBoxFlgSave(bool Flag);
void SandBoxFlgRestore();

void DumpUserIniToStartupLog(const QString &Caller);
void UserIniLog(const QString &Text);

// The fonts of the options record and their one-line texts.
void UpdateOptFontValues();
void UpdateUserIniFontValues();
QString EditorFontToString();
void StringToEditorFont(const QString &Text);
QString PrinterFontToString();
void StringToPrinterFont(const QString &Text);
QString StandardMenuFontToString();
void StringToStandardMenuFont(const QString &Text);
QString MonitorFontToString();
void StringToMonitorFont(const QString &Text);
QString MonitorFixedFontToString();
void StringToMonitorFixedFont(const QString &Text);
QString PrinterModulesToString();
void StringToPrinterModules(const QString &Text);
// Blank-separated tokens; a token in double quotes may hold blanks (the
// quotes are not part of it).
QStringList SplitFontTokens(const QString &Text);

// Creates the printer-modules list of the options record.
void InitializationConfigur();
void FinalizationConfigur();

// The window mode the windowing system asks for (true: text windows inside
// the main window). Set by the widget layer; false until then.
void SetLegacyMdiProbe(std::function<bool()> Probe);
// The system's own monitor scaling factor, used when "ScalingFactor" is not a number.
void SetSystemScaleFactorProbe(std::function<int()> Probe);

// Installs the routines above into the core services' hooks.
void InstallServiceHooks();

} // namespace Configur
