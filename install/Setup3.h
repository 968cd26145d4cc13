#pragma once
// The installation's file copy and language packs (unit Setup3). For now
// the test the module compiler and the archive search share: which archives
// belong to the installation itself rather than to the user's library.
#include <QString>

namespace Setup3 {

// "Lang" + three characters, a name beginning with "Beta", or "Common" (no
// case), that is also a valid module abbreviation: set-up installs these
// archives itself; every other archive beside them is the user's.
bool IsInstallModule(const QString &Name);

} // namespace Setup3
