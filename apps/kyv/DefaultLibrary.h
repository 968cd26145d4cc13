#pragma once
// The default library: on the first run, when the catalogue holds no King
// James Bible, Debian's bible-kjv text (as "bible -l0" prints it) is compiled
// with the program's own tool chain into the user data folder and entered in
// the catalogue, so a fresh installation opens with a Bible to read.

namespace DefaultLibrary {

// Does nothing when the catalogue already has "KJV", when no catalogue is
// loaded, or when the bible program is not installed (logged in Startup.Log).
void EnsureKingJamesBible();

} // namespace DefaultLibrary
