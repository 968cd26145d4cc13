#pragma once
// The shell's answers to the other folders' hooks: the main window's settings
// and state as the engine, the text windows, the compiler and the search
// read them, and the shell's routines the tool runner and the text windows'
// tool bars use. kyv's installation calls it once, before the main window
// exists; every answer reads the window at the time of the call.
namespace Shell {

void InstallUiServices();

} // namespace Shell
