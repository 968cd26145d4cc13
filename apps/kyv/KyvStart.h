#pragma once
// The program's start-up and shut-down: every unit's initialiser in one fixed
// order (InitialKYV), its grouped initialisers and finalisers, and the
// orderly shut-down (PShutdown). They live in the program, which links every
// library, so each step is a plain call to its own folder's routine. No unit
// initialises itself; later initialisers read what earlier ones set. Each
// step is recorded under its "Unit.Routine" name, so the order can be
// checked.
#include <QString>

#include <functional>
#include <optional>

namespace Initial {

// Runs the unit initialisers in their fixed order. False when the program is
// to end at once (prerequisites failed, or it ran as its own installer).
bool InitialKYV();
void InitialKyvRandom();
void FinalizationKyvRandom();

// The program entry: InitialKYV, the single-instance check, then
// CreateMainForm and the message loop until the main window has closed.
// Gives the process's exit code.
int ProgramEntry(const std::function<void()> &CreateMainForm);

// The start's work on the data folders as the program runs it: the user
// data folder's catalogue (step 12's last part), the user settings (step
// 15), the installer's step (28: interrupted restores, staging folders and
// other leftovers) and the tools' own interrupted work (before the main
// window). InitialKYV calls each at its place; the crash-point harness calls
// this over the folders it has set, in the same order.
void StartOverDataFolders();
// Step 28, the installer's step: the directory backup's state, then what
// killed runs left.
void InstallersStep();

// A test seam: the start-up order tests give the disc folder the catalogue
// step would find (no drive here holds a program disc), the prerequisite
// check's answer on it, and the installer's decision to run (the program
// started as its installer). Unset, the program's own routines decide.
struct TStartSeams {
    std::optional<QString> DiscFolder;
    std::function<bool(const QString &Folder, bool IsProgramFile)> CheckPrerequisites;
    std::function<bool()> DoSetup;
};
TStartSeams &StartSeams();

} // namespace Initial

namespace Shutdown {

// Runs once, from the main window's close (or the installer path). Does
// nothing when the module catalogue was never created.
void PShutdown();

} // namespace Shutdown
