#pragma once
// The default library: on the first run, when the catalogue holds no King
// James Bible, Debian's bible-kjv text (as "bible -l0" prints it) is compiled
// with the program's own tool chain into the user data folder and entered in
// the catalogue, so a fresh installation opens with a Bible to read.
//
// The compile runs in a process of its own (the program started again with
// the switch below): what the compiler builds up on the way is handed back
// to the system with that process, and the session that goes on afterwards
// is as lean as a later start's.

#include <QString>

namespace DefaultLibrary {

// Does nothing when the catalogue already has "KJV", when no catalogue is
// loaded, or when the bible program is not installed (logged in Startup.Log).
void EnsureKingJamesBible();

// The program that compiles in a process of its own (main() sets its own
// file); with none set the compile runs in this process.
void SetCompileProgram(const QString &program);

// "--compile-default-library DEF OUTFOLDER WORKFOLDER" as the first argument:
// the run is that compile alone, and its exit code says how it went (0 made,
// 1 failed with the reason on the error output, 2 a wrong call).
bool IsCompileSwitch(int argc, char **argv);
int RunCompileSwitch(int argc, char **argv);

} // namespace DefaultLibrary
