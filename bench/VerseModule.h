#pragma once
// A compiled Bible module folder opened for the benchmarks: the engine's work
// areas, a catalogue of one entry and the module selected as VSN 0.
#include <QString>

namespace VerseModule {

// False with a reason when the folder holds no readable module.
bool Open(const QString &folder, QString &why);
// The number of verses of the module opened.
int TotalVerses();
// The benchmarks' command line "[MODULEDIR] [runs]": opens the given folder,
// or the King James module compiled by this build tree's compiler; Runs is
// the count given or 7. False after printing why on standard error.
bool OpenFromCommandLine(int argc, char **argv, int &runs);
void Close();

} // namespace VerseModule
