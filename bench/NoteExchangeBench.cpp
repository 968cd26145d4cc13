// Note export and batch import of a whole commentary set: the King James
// text, one verse a note (31,102 notes), written through the engine, then
// exported to "<ABR>.Exp" (every note formatted on the way) and imported
// into an empty set. Goals: the export under 10 s, the import under 3 s.
//
//   note_exchange_bench [MODULEDIR] [runs]
//
// Without a module folder the King James Bible compiled by this build tree's
// compiler is read (compiled first when it is not there yet).
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "notes/In_Notes.h"
#include "notes/NotesInstall.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Makes one note set from a control record and returns its note pointer. The source and the target
// of the exchange both come from here and differ only in abbreviation and title, so the exported
// notes suit the set they are imported into. The caller takes a negative pointer as a failure.
TNotePtr CreateCommentarySet(const QString &folder, const QString &abbr)
{
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = abbr;
    control.Title = abbr + QStringLiteral(" commentary");
    control.ModuleCode = mcNotes;
    control.NoteType = NTS;
    control.AssociatedBibleVersion = QStringLiteral("KJV");
    return VerseModule::AddNoteSet(folder, control);
}

// Verse n becomes note n, so note numbers and verse numbers agree. A verse the engine cannot build
// is skipped and leaves a gap, which does not count as a failure; the first note that cannot be
// written ends the work with false.
bool WriteNotes(TNotePtr set)
{
    QString text;
    for (int n = 1; n <= VerseModule::TotalVerses(); ++n) {
        if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt)
            continue;
        TStringList lines;
        lines.SetLines({MarkupCodes::PlainText(text).trimmed()});
        if (!DLLNotes::NoteTextWrite(NTS, set, n, lines, QStringLiteral("2024/05/01 10:30"), false, false))
            return false;
    }
    // The writer collects notes in a buffer, so the last ones may not be in their file yet. The
    // export must find them there, hence the result of the flush decides the result of the whole
    // method.
    return DLLNotes::NoteTextFlushNoteBufferAndReset();
}

// Back to an empty set for the next import run.
void EmptySet(const QString &noteFolder)
{
    // Pending notes are written out before the files are deleted, so that a later flush cannot
    // bring them back. The maps and the cache go too, because they may still describe notes whose
    // files are about to vanish.
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    DLLNotes::FreeNoteMaps();
    DLLNotes::FreeNoteCache();
    // The subfolder name is the set's path with two digits added: sub 7 gives "KjvCopy07". The
    // path must therefore come without a slash at its end.
    for (int sub = 0; sub < 100; ++sub) {
        QDir folder(noteFolder + QStringLiteral("%1").arg(sub, 2, 10, QChar(u'0')));
        if (!folder.exists())
            continue;
        for (const QString &name : folder.entryList(QDir::Files))
            if (!name.endsWith(QLatin1String("03000")))
                folder.remove(name);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    if (!VerseModule::OpenFromCommandLine(argc, argv, runs))
        return 1;
    DLLHT::InstallReferenceHooks();
    Notes::InstallServices();
    QTemporaryDir scratch;
    const QString folder = scratch.path() + u'/';
    VerseModule::UseNoteSetFolder(folder);
    const TNotePtr source = CreateCommentarySet(folder, QStringLiteral("KjvComm"));
    const TNotePtr target = CreateCommentarySet(folder, QStringLiteral("KjvCopy"));
    const QString exchange = folder + QStringLiteral("Exchange/");
    QDir().mkpath(exchange);
    // The pointers are tested first, so nothing is written when either set could not be made.
    if (source < 0 || target < 0 || !WriteNotes(source)) {
        std::fprintf(stderr, "note_exchange_bench: cannot make the note sets\n");
        return 1;
    }
    Platform::TScopedScriptedDialogs dialogs;
    std::vector<double> exportTimes;
    std::vector<double> importTimes;
    bool ok = true;
    // A failed step clears ok, which skips the later exchange steps of this run and ends the loop.
    for (int run = 0; run < runs && ok; ++run) {
        In_Notes::TNoteTransfer out;
        out.ModuleAbr = QStringLiteral("KjvComm");
        out.NoteType = NTS;
        out.NotePtr = source;
        out.DefaultDirectory = exchange;
        out.Range = QStringLiteral("Gen 1:1-Rev 22:21");
        QElapsedTimer clock;
        clock.start();
        ok = In_Notes::IN_BatchOUT(out);
        exportTimes.push_back(double(clock.elapsed()));
        // QFile::rename does not overwrite, so the copy left by the run before has to go first, or
        // the second run would fail.
        QFile::remove(exchange + QStringLiteral("KjvCopy.Exp"));
        QFile::remove(exchange + QStringLiteral("KjvCopy.Exp.$$$"));
        // The export is named after the source set, while the import is asked for KjvCopy.
        // Renaming the file hands the notes of one set to the other.
        ok = ok && QFile::rename(exchange + QStringLiteral("KjvComm.Exp"), exchange + QStringLiteral("KjvCopy.Exp"));
        // Emptying happens between the two timings and is counted in neither. Without it, the
        // second run would import over the notes of the first.
        EmptySet(folder + QStringLiteral("KjvCopy"));
        In_Notes::TNoteTransfer in;
        in.ModuleAbr = QStringLiteral("KjvCopy");
        in.NoteType = NTS;
        in.NotePtr = target;
        in.DefaultDirectory = exchange;
        clock.start();
        ok = ok && In_Notes::IN_BatchIN(in);
        importTimes.push_back(double(clock.elapsed()));
    }
    if (!ok) {
        std::fprintf(stderr, "note_exchange_bench: the export or the import failed\n");
        return 1;
    }
    QString stamp;
    TStringList last;
    // Reading the highest note number shows whether the import reached the end. The list starts
    // empty, so a note that brings no lines is printed as MISSING.
    DLLNotes::NoteTextRead(NTS, target, VerseModule::TotalVerses(), stamp, last);
    std::printf("export of %d notes: %.0f ms (fastest of %zu runs; median %.0f ms) %s\n", VerseModule::TotalVerses(),
                BenchTiming::Fastest(exportTimes), exportTimes.size(), BenchTiming::Median(exportTimes),
                BenchTiming::Target(BenchTiming::Fastest(exportTimes), 10000, "ms").c_str());
    std::printf("import into an empty set: %.0f ms (fastest of %zu runs; median %.0f ms) %s; last note %s\n",
                BenchTiming::Fastest(importTimes), importTimes.size(), BenchTiming::Median(importTimes),
                BenchTiming::Target(BenchTiming::Fastest(importTimes), 3000, "ms").c_str(),
                last.Count() > 0 ? "back" : "MISSING");
    DLLNotes::FinalizationDLLNotes();
    Common::ResetNoteSetCatalogue();
    VerseModule::Close();
    return 0;
}
