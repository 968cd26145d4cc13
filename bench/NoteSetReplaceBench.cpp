// Find and replace through a whole commentary set: the King James text, one
// verse a note and 25 notes a file (1,245 note files), "thee" replaced by
// "you" and then Undo Change. Goal: replace and undo under 5 s of wall time.
//
//   noteset_replace_bench [MODULEDIR] [runs]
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
#include "notes/Editrtns.h"
#include "notes/EditrtnsReplace.h"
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

TNotePtr CreateCommentarySet(const QString &folder)
{
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = QStringLiteral("KjvComm");
    control.Title = QStringLiteral("King James Commentary");
    control.ModuleCode = mcNotes;
    control.NoteType = NTS;
    control.Radix = 25;
    control.AssociatedBibleVersion = QStringLiteral("KJV");
    return VerseModule::AddNoteSet(folder, control);
}

bool WriteNotes(const QString &noteFolder)
{
    QString text;
    for (int first = 1; first <= VerseModule::TotalVerses(); first += 25) {
        QByteArray bytes;
        for (int n = first; n < first + 25 && n <= VerseModule::TotalVerses(); ++n) {
            if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt)
                continue;
            bytes += QStringLiteral("%1\r\n %2\r\n")
                         .arg(n, 5, 10, QChar(u'0'))
                         .arg(MarkupCodes::PlainText(text).trimmed())
                         .toUtf8();
        }
        QFile file(noteFolder + QStringLiteral("v%1").arg(first, 5, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    if (!VerseModule::OpenFromCommandLine(argc, argv, runs))
        return 1;
    DLLHT::InstallReferenceHooks();
    Editrtns::InitializationEditRtns();
    Notes::InstallServices();
    QTemporaryDir scratch;
    const QString folder = scratch.path() + u'/';
    VerseModule::UseNoteSetFolder(folder);
    TWorkSpace ws;
    ws.EditType = etNoteSet;
    ws.NoteType = NTS;
    ws.NotePtr = CreateCommentarySet(folder);
    ws.NoteNmbr = -1;
    if (ws.NotePtr < 0 || !WriteNotes(folder + QStringLiteral("KjvComm00/"))) {
        std::fprintf(stderr, "noteset_replace_bench: cannot make the note set\n");
        return 1;
    }
    Platform::TScopedScriptedDialogs dialogs;
    std::vector<double> times, cpuTimes;
    int changed = 0;
    for (int run = 0; run < runs; ++run) {
        TStringList log;
        TNoteFindResults results;
        TFileNames files;
        QElapsedTimer clock;
        clock.start();
        const double cpu = BenchTiming::ThreadCpuMilliseconds();
        changed = Editrtns::Edit_ReplaceInNoteSet(false, ws, nullptr, false, QStringLiteral("thee"),
                                                  QStringLiteral("you"), log, results, files, false, true, true);
        Editrtns::Edit_ReplaceInNoteSetUndo(ws, nullptr, Editrtns::nsrRestore);
        times.push_back(double(clock.elapsed()));
        cpuTimes.push_back(BenchTiming::ThreadCpuMilliseconds() - cpu);
    }
    // The wall time holds the waits for the disk (every changed file is
    // flushed before it replaces the old one); the CPU time says how much of
    // it is the program's own work.
    std::printf("%d lines changed and undone: %.0f ms (fastest of %zu runs; median %.0f ms; CPU %.0f ms) %s\n",
                changed, BenchTiming::Fastest(times), times.size(), BenchTiming::Median(times),
                BenchTiming::Fastest(cpuTimes), BenchTiming::Target(BenchTiming::Fastest(times), 5000, "ms").c_str());
    DLLNotes::FinalizationDLLNotes();
    Common::ResetNoteSetCatalogue();
    Editrtns::FinalizationEditRtns();
    VerseModule::Close();
    return 0;
}
