/*
 * Decides which disc material the set-up offers to copy and stores the answer. FormCreate turns
 * the saved configuration, the audio probe, the disc path and the free space into a TChoices; the
 * caller hands it back to CmdOKClick or calls CmdCancelClick. The answer goes into the global
 * Configur::UserConfiguration and two [Registry] scan flags, while TMdiFormState carries whether
 * start-up goes on.
 */
#include "shell/ConfigureUserSystem.h"

#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "shell/Configur.h"
#include "shell/MdiFormState.h"
#include "textwin/Audio.h"

#include <QStorageInfo>

namespace ConfigureUserSystem {

namespace {

void Log(const char *text) { WinSys::StartupLog(QStringLiteral("ConfigureUserSystem.FormCreate: ") + QString::fromLatin1(text)); }

// An unset probe function counts as "no", since calling an empty std::function would throw.
bool OnSharedHardDisk()
{
    const TAudioProbe &probe = Audio();
    return probe.AudioBibleOnSharedHardDisk && probe.AudioBibleOnSharedHardDisk();
}

// Needs strictly more than 1,048,576 free bytes; an invalid volume gives false.
bool SharedDriveHasRoom()
{
    const QStorageInfo storage(KyvTypes::SDPath);
    return storage.isValid() && storage.bytesAvailable() > 1024 * 1024;
}

} // namespace

TAudioProbe &Audio()
{
    // One static object handed out by reference, so functions put into it stay in force for later
    // calls.
    static TAudioProbe probe{&::Audio::IsAudioBiblePresent, &::Audio::IsAudioBibleOnSharedHardDrive};
    return probe;
}

TChoices FormCreate()
{
    Configur::LoadUserConfiguration();
    TUserConfiguration &c = Configur::UserConfiguration;
    const bool developer = KyvTypes::Userlevel(ulDeveloper);
    if (developer)
        c.OptInstallKyvCD2HD = false;
    TChoices choices{c.OptScreenReaderMode, c.OptInstallAudioCD2HD, c.OptInstallKyvCD2HD,
                     c.OptInstallSupplementryCDMaterial};
    if (!choices.InstallAudioCD2HD)
        Log("Audio Bible Install Option not selected");
    const bool audioExists = Audio().AudioBibleExists && Audio().AudioBibleExists();
    if (OnSharedHardDisk() || !audioExists) {
        choices.InstallAudioCD2HD = false;
        choices.AudioEnabled = false;
        Log("Audio Bible already on Hard Drive or not in system");
    }
    // Without a disc path both scan flags are written as "0" here, before the user has answered.
    if (KyvTypes::CDPath.isEmpty()) {
        choices.InstallKyvCD2HD = false;
        choices.KyvEnabled = false;
        Configur::IniRegistryWrite(QStringLiteral("ScanForAudioCD"), QStringLiteral("0"));
        Configur::IniRegistryWrite(QStringLiteral("ScanForKyvCD"), QStringLiteral("0"));
    } else if (SharedDriveHasRoom()) {
        // With room on the drive the flag replaces the saved choice; without room the saved
        // choices stand.
        choices.InstallKyvCD2HD = Configur::IniRegistryFlag(QStringLiteral("ScanForKyvCD"));
        if (!Configur::IniRegistryFlag(QStringLiteral("ScanForAudioCD"))) {
            choices.InstallAudioCD2HD = false;
            Log("Audio Bible not copied Hard Drive because ScanForAudioCdKey=False");
        }
    }
    // Repeated because the flag read above may have switched the box on again.
    if (developer)
        choices.InstallKyvCD2HD = false;
    return choices;
}

void CmdOKClick(TMdiFormState &State, const TChoices &Choices)
{
    State.AbortInstallation = false;
    TUserConfiguration &c = Configur::UserConfiguration;
    c.OptScreenReaderMode = Choices.ScreenReader;
    c.OptInstallAudioCD2HD = Choices.InstallAudioCD2HD;
    c.OptInstallKyvCD2HD = Choices.InstallKyvCD2HD;
    c.OptInstallSupplementryCDMaterial = Choices.InstallSupplementryCDMaterial;
    // This flag follows where the audio Bible lies, not the box: a cleared box is kept in the
    // record alone.
    Configur::IniRegistryWrite(QStringLiteral("ScanForAudioCD"), OnSharedHardDisk() ? QStringLiteral("0") : QStringLiteral("1"));
    Configur::IniRegistryWrite(QStringLiteral("ScanForKyvCD"), !KyvTypes::CDPath.isEmpty() || Choices.InstallKyvCD2HD
                                                                   ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
    Configur::SaveUserConfiguration();
    if (BibleFil::BibleCtl)
        BibleFil::BibleCtl->SetSystemInfo(QString());
}

void CmdCancelClick(TMdiFormState &State) { State.AbortInstallation = true; }

} // namespace ConfigureUserSystem
