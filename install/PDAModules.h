#pragma once
// What the device copy form (TPDAHotsync, unit PDASync) decides without
// widgets: which modules may go to the companion reader, which are there
// already ("KYVLite.Ini" of its data folder), the base modules of a first
// install, and the handheld maintenance answers of the local-folder target
// (the remote handheld is not built: no device of that kind is reachable).
#include <QString>
#include <QStringList>

#include <functional>

namespace PDAModules {

inline const QString PDAControlFile = QStringLiteral("KYVLite.Ini");
inline const QString PDAModuleTitle = QStringLiteral("KYVLite Mobile Bible");

// A compiled module of the catalogue (the reader reads no text note sets).
bool IsValidMobileModule(const QString &abr);
// The catalogue's spelling of Abr, empty when it has none.
QString CatalogueAbr(const QString &abr);

// The second field of each line of a "KYVLite.Ini" text (fields separated
// by blanks, a field with blanks in double quotes, "*" an empty field) that
// IsValid accepts, in the file's order, each once.
QStringList InstalledModulesFromIni(const QString &text, const std::function<bool(const QString &)> &isValid);
// The modules on the target: from its "KYVLite.Ini"; without one, the
// folders of its data folder that are valid mobile modules. Sorted.
QStringList LoadInstalledModules(const QString &dataFolder);

// The base-module line: "PPCLib" and "PPCDct" become the device library and
// dictionary; tokens that are no valid mobile module are left out (Missing
// gets those the catalogue lacks altogether).
QStringList LoadBaseModules(const QString &line, QStringList &missing);

// The target's data folder (the local-folder target root).
QString LoadPDADataPath();
// The local-folder target needs neither a runtime nor a closed program.
bool CheckDotNet();
bool IsProgramRunning();

// The catalogue entry of the device copy's target ("PocketPC").
void InstallPocketPC();

} // namespace PDAModules
