// Find and replace through a commentary set whose first note is one paragraph
// of 3,000 wrapped lines (about 220 KB: the King James text from Genesis on),
// beside 22 files of ordinary notes: "thee" replaced by "you", each changed
// paragraph wrapped again, then Undo Change. The work grows with the length
// of the paragraph, not with its square. Goal: replace and undo under 1 s.
//
//   long_note_replace_bench [MODULEDIR] [runs]
//
// Without a module folder the King James Bible compiled by this build tree's
// compiler is read (compiled first when it is not there yet).
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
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

constexpr int kParagraphLines = 3000;

TNotePtr CreateCommentarySet(const QString &folder)
{
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = QStringLiteral("LongComm");
    control.Title = QStringLiteral("A commentary with one long note");
    control.ModuleCode = mcNotes;
    control.NoteType = NTS;
    control.Radix = 25;
    control.AssociatedBibleVersion = QStringLiteral("KJV");
    return VerseModule::AddNoteSet(folder, control);
}

QString Verse(int n)
{
    QString text;
    if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt)
        return QString();
    return MarkupCodes::PlainText(text).trimmed();
}

// The verses from Genesis 1:1 on as one paragraph, wrapped at the editor's
// width: every line as full as the next word lets it be.
QByteArray LongParagraph(int &lines)
{
    const int width = KyvTypes::Opt.EditorRightMargin > 0 ? KyvTypes::Opt.EditorRightMargin : 80;
    QStringList wrapped{QStringLiteral(" ")};
    for (int n = 1; wrapped.size() <= kParagraphLines && n <= VerseModule::TotalVerses(); ++n) {
        for (const QString &word : Verse(n).split(u' ', Qt::SkipEmptyParts)) {
            if (wrapped.last().size() > 1 && wrapped.last().size() + 1 + word.size() > width - 1)
                wrapped << QStringLiteral(" ");
            wrapped.last() += (wrapped.last().size() > 1 ? QStringLiteral(" ") : QString()) + word;
        }
    }
    wrapped = wrapped.mid(0, kParagraphLines);
    lines = int(wrapped.size());
    return (wrapped.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool WriteNotes(const QString &noteFolder, int &paragraphLines)
{
    // Note 1 alone in the first file; 22 more files of 25 one-verse notes.
    QList<QPair<QString, QByteArray>> files{{QStringLiteral("v00000"), "00001\r\n" + LongParagraph(paragraphLines)}};
    for (int file = 1; file <= 22; ++file) {
        QByteArray bytes;
        for (int n = file * 25; n < file * 25 + 25; ++n)
            bytes += QStringLiteral("%1\r\n %2\r\n").arg(n, 5, 10, QChar(u'0')).arg(Verse(n)).toUtf8();
        files.append({QStringLiteral("v%1").arg(file * 25, 5, 10, QChar(u'0')), bytes});
    }
    for (const auto &[name, bytes] : files) {
        QFile out(noteFolder + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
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
    int paragraphLines = 0;
    if (ws.NotePtr < 0 || !WriteNotes(folder + QStringLiteral("LongComm00/"), paragraphLines)) {
        std::fprintf(stderr, "long_note_replace_bench: cannot make the note set\n");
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
    std::printf("%d lines changed in a note of %d lines and undone: %.0f ms (fastest of %zu runs; median %.0f ms; "
                "CPU %.0f ms) %s\n",
                changed, paragraphLines, BenchTiming::Fastest(times), times.size(), BenchTiming::Median(times),
                BenchTiming::Fastest(cpuTimes), BenchTiming::Target(BenchTiming::Fastest(times), 1000, "ms").c_str());
    DLLNotes::FinalizationDLLNotes();
    Common::ResetNoteSetCatalogue();
    Editrtns::FinalizationEditRtns();
    VerseModule::Close();
    return 0;
}
