// The note checks and the paragraph formatter over the King James Bible:
// every verse checked as a commentary paragraph (goal: under 2 s), and every
// chapter formatted as one paragraph at width 70 (goal: under 2 s), in
// milliseconds of CPU time.
//
//   editcheck_bench [MODULEDIR] [runs]
//
// Without a module folder the King James Bible compiled by this build tree's
// compiler is read (compiled first when it is not there yet).
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "core/KyvTypes.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "notes/EditCheck.h"
#include "notes/Editrtns.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <cstdio>

namespace {

// Two lists are built once from the open Bible module, one string for each verse and one for each
// chapter, and the two timing functions then run over them again and again. Each function returns
// the CPU time of one full pass and hands back a count through its reference argument, set to zero
// at the start so that repeated passes don't add up. The reference hooks and the editor start-up
// come before any verse is read, and the editor is shut down before the module is closed.
double CheckEach(const QStringList &verses, int &reported)
{
    reported = 0;
    const double start = BenchTiming::ThreadCpuMilliseconds();
    for (const QString &verse : verses) {
        QStringList lines = {verse};
        TWorkSpace ws;
        ws.NoteType = NTS;
        ws.NotePtr = 0;
        ws.Lines = &lines;
        if (!EditCheck::Edit_FormCheck(ws, false))
            ++reported;
    }
    return BenchTiming::ThreadCpuMilliseconds() - start;
}

// The clock also covers filling the TStringList and the workspace for each chapter, not the
// formatter alone. The margin of 70 is a program-wide option and stays at 70 afterwards.
double FormatEach(const QStringList &chapters, int &lineCount)
{
    lineCount = 0;
    KyvTypes::Opt.EditorRightMargin = 70;
    const double start = BenchTiming::ThreadCpuMilliseconds();
    for (const QString &chapter : chapters) {
        TStringList lines;
        lines.SetLines({chapter});
        TWorkSpace ws;
        ws.NoteType = NTS;
        ws.NotePtr = 0;
        ws.NoteNmbr = 1;
        Editrtns::Edit_FormFmt(ws, lines, 0, NoteParagraph::ttProse, 0, false, false);
        // Each chapter goes in as one line and is wrapped in place, so the count afterwards is the
        // number of wrapped lines.
        lineCount += lines.Count();
    }
    return BenchTiming::ThreadCpuMilliseconds() - start;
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
    QStringList verses;
    QStringList chapters;
    QString lastChapter;
    QString text;
    for (int n = 1; n <= VerseModule::TotalVerses(); ++n) {
        // A verse that can't be built goes into neither list, so the printed verse count may be
        // below the module's total.
        if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt)
            continue;
        // The leading space also keeps verses apart when they are joined into a chapter below.
        const QString verse = u' ' + MarkupCodes::PlainText(text).trimmed().replace(u'\'', QChar(0x2019));
        verses << verse;
        // Everything before the first colon names the chapter: a reference like "Genesis 1:3"
        // gives "Genesis 1".
        const QString chapter = DLLCalls::VrsToRef(VSN, 0, n, fmXref).section(u':', 0, 0);
        // The test for an empty list makes sure that last() has an element, even if the first
        // chapter name equals the empty starting value.
        if (chapter != lastChapter || chapters.isEmpty())
            chapters << QString();
        chapters.last() += verse;
        lastChapter = chapter;
    }

    int reported = 0, lineCount = 0;
    const std::vector<double> check = BenchTiming::WarmRuns(runs, [&] { return CheckEach(verses, reported); });
    std::printf("%lld verses checked: %.1f ms of CPU time (fastest of %zu runs; median %.1f ms; %d reported) %s\n",
                static_cast<long long>(verses.size()), BenchTiming::Fastest(check), check.size(),
                BenchTiming::Median(check), reported, BenchTiming::Target(BenchTiming::Fastest(check), 2000, "ms").c_str());
    const std::vector<double> format = BenchTiming::WarmRuns(runs, [&] { return FormatEach(chapters, lineCount); });
    std::printf("%lld chapters formatted at width 70: %.1f ms of CPU time (fastest of %zu runs; median %.1f ms; %d "
                "lines) %s\n",
                static_cast<long long>(chapters.size()), BenchTiming::Fastest(format), format.size(),
                BenchTiming::Median(format), lineCount,
                BenchTiming::Target(BenchTiming::Fastest(format), 2000, "ms").c_str());
    Editrtns::FinalizationEditRtns();
    VerseModule::Close();
    return 0;
}
