/*
 * Asks Audio about the drivers, the Bible files, the folder and the registration in turn and
 * builds one line of text from each answer. Nothing is kept between calls, so the text shows the
 * state at the moment of the call.
 */
#include "textwin/TstSound.h"

#include "core/WinSys.h"
#include "textwin/Audio.h"

#include <QStringList>

namespace TstSound {

QString AudioStatus()
{
    QStringList lines;
    // The first true test wins. The Windows version is asked only when drivers are needed and
    // missing, so installed drivers are reported as installed on Windows 10 too.
    if (!Audio::IsAudioDSPDriversRequired())
        lines << QStringLiteral("1) DSP Drivers NOT Required");
    else if (Audio::IsAudioDriversInstalled())
        lines << QStringLiteral("1) DSP Drivers Installed");
    else if (WinSys::IsWindows10OrLater())
        lines << QStringLiteral("1) DSP Drivers Do Not Work Under Windows 10 or Later");
    else
        lines << QStringLiteral("1) DSP Drivers NOT Installed");
    if (!Audio::IsAudioBiblePresent())
        lines << QStringLiteral("2) Audio Bible files not on computer");
    else if (Audio::IsAudioBibleOnSharedHardDrive())
        lines << QStringLiteral("2) Audio Bible files on Shared Hard Drive");
    else
        lines << QStringLiteral("2) Audio Bible files on CD/DVD");
    // The angle brackets make an empty path show as <>.
    lines << QStringLiteral("3) Audio Path: <") + Audio::GetAudioPath() + QLatin1Char('>');
    lines << (Audio::IsAudioBibleEnabled() ? QStringLiteral("4) Audio Bible Enabled")
                                           : QStringLiteral("4) Audio Bible not in Configuration)"));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace TstSound
