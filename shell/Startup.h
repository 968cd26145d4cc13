#pragma once
// The main window's start-up sequence (unit Startup): interface language and
// message file, the first-start notice, the catalogue set-up, and the small
// helpers other parts call later (OptInit, OptSave, NtsInit, BldNote).
//
// What needs a window or a form (the language chooser, the first-start
// notice, the first-install options form, the frame's menus) is reached
// through TStartupUi (shell/ShellHooks.h), which the widget layer fills and
// tests replace.
#include "core/Services.h"
#include "shell/ShellHooks.h"

#include <QString>

#include <functional>

class TMdiFormState;

namespace Startup {

// The program's identity as start-up writes it.
inline const QString ProductName = QStringLiteral("Valdrune");
inline const QString ProgramVersionText = QStringLiteral("6.95.00.03");
inline const QString RequiredMessageRevision = QStringLiteral("6.90");

// The main window's state for the start-up (null outside one).
void SetState(TMdiFormState *State);

// 0 on success, -1 or the engine's code (301: no Bible) on failure.
int PStartUp();
bool WinInit();
bool Loadmsgs();
// Setup.Del, the old desktop leftovers, then the captions.
void BldMsg();
bool SetupWin();
void BldDir();
// 3888 zero bytes then Value as a little-endian int32 in Folder + Abr + ".Map".
void BldNote(const QString &ModuleAbr, int32_t Value, const QString &Folder);

// Deletes what Setup.Del lists, only inside the user and shared data
// folders; every other line is logged and dropped.
void ProcessSetupDel();

// The option defaults (from the program block's initialisation).
void OptInit();
void InitialStartUp();
void OptSave();
void NtsInit();
// Reloads User.Ini; true while the first-start notice has not been accepted.
bool ShowSplashMenu();

// After PStartUp failed with Result: the reports, the catalogue's text log,
// the catalogue reset for a rebuild (its files in the user data folder
// deleted, kept in the translation workbench's debug mode), and the
// [Registry] flags that make the next start rebuild.
void ReportStartupFailure(int Result, bool Rejected);
// The Bible of the interface language when active, else the first Bible
// version with module code mcBible; -1 for none.
int ChooseCurrentBible();
// The start-up desktop; when [Registry] "LoadDefaultDesktop" is exactly "1"
// the default desktop is restored instead and the flag written back as "0".
// True when the default desktop was restored.
bool LoadStartupDesktop();
// No usable current Bible: message 75, the catalogue control file deleted,
// the two scan flags set.
void ReportNoCurrentBible();

// The developer's notice at the end of start-up: "System Tools Activated
// (" + ProgramDate + ")" when UserName is the configured developer user
// name, and the update advice when this is the developer's computer; empty
// when neither.
QString DeveloperNotice(const QString &UserName, bool DeveloperComputer, const QString &ProgramDate);
// Developer mode only: the notice above, then one line each when
// intermachine communication and the screen-reader mode are on, each in an
// information box.
void ShowDeveloperNotices(bool InterMachineCommunication);

// Items whose use depends on the message file and the catalogue: Hall of
// Shame only when the first line of message 1 holds ":"; Maps and Charts
// only when the maps module (its third line) is active, whose pointer the
// state then keeps. False for an item Maps cannot use.
struct TMessageItemRules {
    bool HallOfShame = false;
    bool Maps = false;
};
TMessageItemRules MessageItemRules(TMdiFormState &State);

} // namespace Startup
