#pragma once
// A stand-in for the module catalogue (unit BibleFil) itself: what start-up
// needs of it until the real catalogue is installed in its hooks, the data
// folders and the start-up log's folder.
//
// Folders: the program folder is the running program's; the user data folder
// is $XDG_DATA_HOME/Valdrune (created when missing); the shared data folder
// is the same folder; there is no set-up or disc folder.
namespace BibleFilStandIn {

void InitialBibleCtl();
bool Exists();
void Free();

} // namespace BibleFilStandIn
