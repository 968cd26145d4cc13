// The basic "Autoformat Noteset" run over a topic note set that holds the
// King James Bible, one chapter a note and every verse a paragraph of its own
// (1,189 notes): each run starts from the raw notes, reads every note, reflows
// it and writes the changed ones back. Goal: under 10 s of wall time.
//
//   autoformat_noteset_bench [MODULEDIR] [runs]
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
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "notes/AutoFormat.h"
#include "notes/Editrtns.h"
#include "notes/NotesInstall.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QList<QStringList> Chapters()
{
    QList<QStringList> chapters;
    QString lastChapter, text;
    for (int n = 1; n <= VerseModule::TotalVerses(); ++n) {
        if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt)
            continue;
        const QString chapter = DLLCalls::VrsToRef(VSN, 0, n, fmXref).section(u':', 0, 0);
        if (chapter != lastChapter || chapters.isEmpty())
            chapters << QStringList();
        else
            chapters.last() << QString();
        chapters.last() << MarkupCodes::PlainText(text).trimmed();
        lastChapter = chapter;
    }
    return chapters;
}

TNotePtr CreateTopicSet(const QString &folder)
{
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = QStringLiteral("Kjt");
    control.Title = QStringLiteral("King James Chapters");
    control.ModuleCode = mcTopics;
    control.NoteType = TPC;
    control.AssociatedBibleVersion = QStringLiteral("KJV");
    return VerseModule::AddNoteSet(folder, control);
}

bool WriteRaw(TNotePtr set, const QList<QStringList> &chapters)
{
    for (int n = 1; n <= chapters.size(); ++n) {
        TStringList lines;
        lines.SetLines(chapters[n - 1]);
        if (!DLLNotes::NoteTextWrite(TPC, set, n, lines, QStringLiteral("2024/05/01 10:30"), false, false))
            return false;
    }
    return DLLNotes::NoteTextFlushNoteBufferAndReset();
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
    const TNotePtr set = CreateTopicSet(folder);
    const QList<QStringList> chapters = Chapters();
    if (set < 0 || chapters.isEmpty()) {
        std::fprintf(stderr, "autoformat_noteset_bench: cannot make the note set\n");
        return 1;
    }
    Platform::TScopedScriptedDialogs dialogs;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (!WriteRaw(set, chapters)) {
            std::fprintf(stderr, "autoformat_noteset_bench: cannot write the notes\n");
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        AutoFmt::AutoFormatNoteSetBasic(QStringLiteral("Kjt"));
        DLLNotes::NoteTextFlushNoteBufferAndReset();
        times.push_back(double(clock.elapsed()));
    }
    const QString last = dialogs->Shown().isEmpty() ? QString() : dialogs->Shown().back().Text;
    std::printf("%lld chapter notes formatted (basic run): %.0f ms (fastest of %zu runs; median %.0f ms; %s) %s\n",
                static_cast<long long>(chapters.size()), BenchTiming::Fastest(times), times.size(),
                BenchTiming::Median(times), qPrintable(last),
                BenchTiming::Target(BenchTiming::Fastest(times), 10000, "ms").c_str());
    DLLNotes::FinalizationDLLNotes();
    Common::ResetNoteSetCatalogue();
    Editrtns::FinalizationEditRtns();
    VerseModule::Close();
    return 0;
}
