#pragma once
// A compiled module folder opened for the benchmarks: the engine's work
// areas, a catalogue of one entry and the module selected as VSN 0, as the
// program sets them up at start-up.
#include "core/KyvTypes.h"

#include <QString>

struct TNoteControl;

namespace VerseModule {

// False with a reason when the folder holds no readable module.
bool Open(const QString &folder, QString &why);
// Open, with the search engine's reader hooks installed and the whole
// module as the search range, for the search tools.
bool OpenForSearch(const QString &folder, QString &why);
// The number of verses of the module opened.
int TotalVerses();
// The benchmarks' command line "[MODULEDIR] [runs]": the folder given, or
// the King James module compiled by this build tree's compiler (compiled
// first when it is not there yet); Runs is the count given or DefaultRuns.
// Empty after printing why on standard error.
QString FolderFromCommandLine(int argc, char **argv, int &runs, int defaultRuns);
// FolderFromCommandLine with 7 runs, opened. False after printing why.
bool OpenFromCommandLine(int argc, char **argv, int &runs);
void Close();
// Note sets made by a benchmark live in Folder, the user data folder: any
// category is valid, the note-set catalogue is installed and the note
// engine initialised.
void UseNoteSetFolder(const QString &folder);
// Saves the control file of the note set Control describes in Folder and
// enters the set in the catalogue; its pointer, or -1 when either fails.
TNotePtr AddNoteSet(const QString &folder, TNoteControl control);

} // namespace VerseModule
