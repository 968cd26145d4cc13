#pragma once
// The extra module folders (unit Reconfigure): folders besides the program's
// own data folders in which module discovery looks for modules. They live in
// section [KyvRefWk.Lst] of User.Ini, keys "0", "1", "2" ... in order; older
// installations kept them in the text file "KyvRefWk.Lst" of the user data
// folder, which the first read moves into User.Ini.
//
// The dialog that edits the list is TReconfigure (shell/ui/ReconfigureUi.h).
#include <QString>
#include <QStringList>

namespace Reconfigure {

inline const QString Section = QStringLiteral("KyvRefWk.Lst");
inline const QString OldListName = QStringLiteral("KyvRefWk.Lst");

// Fills Lines with the folder list; reading stops at the first key whose
// value is empty or missing.
void LoadAdditionalKYVDirectories(QStringList &Lines);
// Erases the section and writes Lines under keys 0, 1, ...; false (reported,
// User.Ini as it was) when the file could not be written.
bool SaveAdditionalKYVDirectories(const QStringList &Lines);

} // namespace Reconfigure
