#pragma once
// The program's start-up: the explicit initialisation of every unit in one
// fixed order (InitialKYV), with its grouped initialisers and finalisers.
// No unit initialises itself; later initialisers read what earlier ones set.
#include <QString>

#include <functional>

namespace Initial {

// The characters that may serve as menu hot keys: the ten digits, then every
// upper-case character from code 32 to 65280 in code order. The message file
// and the form conventions append further characters.
extern QString ValidHotKeys;
void SetValidHotKeys();

// The application title: "Valdrune" until the single-instance check has
// passed, then "Valdrune Unicode".
QString ApplicationTitle();
void SetApplicationTitle(const QString &Title);

// Runs the unit initialisers in their fixed order. False when the program is
// to end at once (prerequisites failed, or it ran as its own installer).
bool InitialKYV();
void InitialKyvRandom();
void FinalizationKyvRandom();

// The program entry: InitialKYV, the single-instance check, then
// CreateMainForm and the message loop until the main window has closed.
// Gives the process's exit code.
int ProgramEntry(const std::function<void()> &CreateMainForm);

} // namespace Initial
