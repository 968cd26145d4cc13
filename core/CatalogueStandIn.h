#pragma once
// What start-up needs of the module catalogue until the catalogue itself is
// installed in its hooks: the data folders and the start-up log's folder.
//
// Folders: the program folder is the running program's; the user data folder
// is $XDG_DATA_HOME/Valdrune (created when missing); the shared data folder
// is the same folder; there is no set-up or disc folder.
namespace CatalogueStandIn {

void InitialBibleCtl();
bool Exists();
void Free();

} // namespace CatalogueStandIn
