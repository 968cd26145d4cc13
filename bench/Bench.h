#pragma once
// The commands of kyvbench, one function each (one file each), so that the
// helpers who build the verse reader and the search engine fill in their own
// command without touching the others.
#include <QStringList>

namespace Bench {

// kyvbench source TEXTFILE ABBREV OUTDIR
int Source(const QStringList &args);
// kyvbench compile DEF OUTDIR
int Compile(const QStringList &args);
// kyvbench verses MODULEDIR
int Verses(const QStringList &args);
// kyvbench open MODULEDIR: open, read Genesis 1:1, exit
int Open(const QStringList &args);
// kyvbench search MODULEDIR QUERY
int Search(const QStringList &args);
// kyvbench archive MODULEFOLDER ARCHIVE
int Archive(const QStringList &args);
// kyvbench restore ARCHIVE USERDATAFOLDER
int Restore(const QStringList &args);
// kyvbench notes OUTDIR ABBREV
int Notes(const QStringList &args);
// kyvbench stage MODULE... (module folders, note set folders, lexicon sources ABBREV.lex)
int Stage(const QStringList &args);
// kyvbench (no command): every benchmark of this tool, each figure with its unit.
int All(const QString &program);

// Peak resident memory of this process so far, in megabytes.
double PeakMemoryMegabytes();

} // namespace Bench
