#pragma once
// A compiled Bible module folder opened for the benchmarks: the engine's work
// areas, a catalogue of one entry and the module selected as VSN 0.
#include <QString>

namespace VerseModule {

// False with a reason when the folder holds no readable module.
bool Open(const QString &folder, QString &why);
// The number of verses of the module opened.
int TotalVerses();
void Close();

} // namespace VerseModule
