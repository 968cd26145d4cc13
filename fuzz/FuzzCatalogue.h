#pragma once
// The catalogue's world for its targets and for the seeds: the program,
// user data and shared data folders inside one folder, the module folders
// that a load keeps, and a small catalogue of three modules.
#include <QString>

class TBibleCtl;

namespace FuzzCatalogue {

// Puts the program-wide folders inside Root (made) and makes the folders of
// the modules that Fill enters, so that a load does not drop them.
void SetFolders(const QString &root);
QString UserData();

// Enters a Bible, a text note set and a dictionary with their fields set.
void Fill(TBibleCtl &catalogue);

} // namespace FuzzCatalogue
