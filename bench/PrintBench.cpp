// Printing on the compiled King James module (release build): the Gospel of
// John as a passage through the print jobs
//
// - to the printer's renderer, here a PDF file (goal: under 1 s);
// - to an RTF file, written whole and renamed into place (goal: under 0.2 s).
//
// Each is run once to warm up, then several times; median and fastest wall
// times are printed.
//
//   print_bench [runs]
#include "bench/BenchTiming.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "testing/TestSupport.h"
#include "textwin/PrintRTF.h"
#include "textwin/TextWinInstall.h"
#include "textwin/tests/KjvEngine.h"
#include "textwin/tests/TestOptions.h"
#include "textwin/ui/PrintFraming.h"
#include "textwin/ui/PrintJobs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

double Milliseconds(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

void Report(const char *what, const std::vector<double> &times, double goal)
{
    std::printf("%-28s median %8.1f ms  fastest %8.1f ms  %s\n", what, BenchTiming::Median(times),
                BenchTiming::Fastest(times), BenchTiming::Target(BenchTiming::Median(times), goal, "ms").c_str());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    UseTestOptions();
    TKjvEngine engine;
    QString error;
    if (!engine.Start(error)) {
        std::fprintf(stderr, "print_bench: the King James module: %s\n",
                     error.isEmpty() ? "bible-kjv is not installed" : qPrintable(error));
        return 1;
    }
    DLLHT::InstallReferenceHooks();
    TextWin::InstallServices();
    TOpt &opt = KyvTypes::Opt;
    opt.PrinterFontName = "DejaVu Serif";
    opt.SetPrinterFontSize(11);
    opt.LeftMargin = opt.TopMargin = 6;
    opt.LineSize = 65;
    opt.PageSize = 66;
    int first = 0, last = 0;
    if (DLLCalls::GetRange(VSN, 0, QStringLiteral("Joh 1:1-21:25"), first, last) != 0) {
        std::fprintf(stderr, "print_bench: the Gospel of John is not in the module\n");
        return 1;
    }
    const QString folder = KyvTest::ScratchDir(QStringLiteral("print-bench"));
    PrintFraming::SetPdfOutputFile(folder + "/John.pdf");
    int pages = 0;

    const auto toPdf = [&] {
        QElapsedTimer timer;
        timer.start();
        PrintJobs::TPrintJobs jobs;
        jobs.VSN_NotePtrs = {0};
        TPrinterCanvas canvas;
        canvas.Font.Name = opt.PrinterFontName;
        if (!jobs.OpenPrinter(&canvas))
            return 0.0;
        jobs.Renderer()->PrintStart();
        jobs.Renderer()->SetPageTitle("\\qc John\\qr %n\\par \\par ");
        jobs.PrintPassages({0}, first, last, false, {});
        pages = jobs.Renderer()->Pages();
        jobs.ClosePrinter();
        return Milliseconds(timer);
    };
    const auto toRtf = [&] {
        QElapsedTimer timer;
        timer.start();
        PrintJobs::TPrintJobs jobs;
        jobs.VSN_NotePtrs = {0};
        jobs.OpenFile(folder + "/John.Rtf");
        jobs.PrintPassages({0}, first, last, false, {});
        jobs.PrtLine(QStringLiteral("}"));
        QString failed;
        jobs.CloseFile(failed);
        return Milliseconds(timer);
    };
    Report("John to PDF (renderer)", BenchTiming::WarmRuns(runs, toPdf), 1000);
    std::printf("  %d pages, %d verses\n", pages, last - first + 1);
    Report("John to an RTF file", BenchTiming::WarmRuns(runs, toRtf), 200);
    PrintFraming::ReleasePrinter();
    engine.Stop();
    return 0;
}
