#pragma once
// The compatibility layer (unit Wine): whether the program runs under a
// Windows compatibility layer, decided once at start-up and kept in one
// program-wide flag that window sizes, fonts, help and audio consult.
//
// The decision looks for a handful of system files in the Windows system
// folder the platform names (Platform::CompatibilityLayer). This system
// names none, so the flag stays false, the caption tag stays empty and the
// font steps never run; the detection itself works on any folder it is given.
#include <QString>
#include <QStringList>

namespace Wine {

// The five files every Windows system folder holds, and the two files only
// the layer puts there.
const QStringList &UsualSystemFiles();
const QStringList &MarkerFiles();

// Deletes "MyFiles.Lst" in the user data folder, then sets the flag from
// IsWineInSystem when the platform names a Windows system folder (else false).
void InitialWine(const QString &Sender);
// The detection: fewer than four of the usual files, or any marker file, in
// SystemFolder means the layer.
bool IsWineInSystem(const QString &Sender, const QString &SystemFolder);
// Sets the flag from the detection in SystemFolder (start-up and tests).
void InitialWineFor(const QString &Sender, const QString &SystemFolder);
bool IsWine();
// The flag is set and the Mac wrapper's marker file exists.
bool IsWineEmulatorForMac();
bool IsWineEmulatorForMac(const QString &MarkerFile);
// " [MacWine]", " [Wine]" or empty.
QString GetWineCaption();
// Under the layer, the four font-smoothing values of the desktop.
void WineFontsParameters();
// Under the layer, the reader's Greek and Hebrew fonts into the user data
// folder's font collection.
void WineInstallGreekHebrewFont();
// The folder whose fonts WineInstallGreekHebrewFont loads.
QString GreekHebrewFontFolder();
// Back to the start state (tests).
void ResetWine();

} // namespace Wine
