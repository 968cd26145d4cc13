#pragma once
// A compiled module folder opened the way the program opens its current Bible
// (a catalogue entry, the engine's work areas, SetMdsPtr) and read the way the
// program reads it, for the targets that damage one file of a module.
//
// The other files come from a small valid module whose files are the seeds of
// the targets: fuzz/corpus/module_text_dat/seed is its Text.Dat, and so on
// (written by fuzz_make_seeds through the module layout library).
#include <QByteArray>
#include <QString>

namespace FuzzModule {

// The names of the files of a module folder that the targets damage.
inline constexpr const char *Files[] = {"Version.Dat", "Version.Ext", "TextNdx.Dat", "XrefNdx.Dat", "XrefNdxs.Dat",
                                        "Tokens.Dat",  "TextOpt.Dat", "Text.Dat",    "Xref.Dat"};

// The seed of file Name relative to fuzz/ ("corpus/module_text_dat/seed").
QString SeedOf(const QString &name);

// The scratch module folder (ending in "/"), a fresh copy of the seeds
// made on the first call; a target puts its input over one of its files and
// restores that file from Original after the input.
QString Folder();
QByteArray Original(const QString &name);

// Sets the process up once as the program's start-up does: a catalogue whose
// one Bible is Folder(), and the engine's work areas.
void Start();
// Makes the module the current Bible (SetMdsPtr); false when the engine
// refused it. Close closes it again in every case.
bool Open();
void Close();
// Forgets what the engine keeps from one open to the next (Close does it).
void Forget();

// Reads the open module: every verse built as text, every word looked up with
// its occurrence list decoded, and the Strong's number lists.
void ReadAll();

} // namespace FuzzModule
