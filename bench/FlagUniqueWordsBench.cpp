// Reads every verse of the King James Bible as marked-up text with the
// review-mark hook of the literal translation installed, once under another
// desktop title and once on the review desktop with a 1,000-verse review list,
// and prints the times in milliseconds.
//
//   langtools_flag_bench [MODULEDIR] [runs]
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "langtools/LiteralCompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// The cost of the review-mark hook is found by reading the whole Bible with the same loop three
// times over: without the hook, then with it under each of two desktop titles. The form class has
// empty overrides and exists so that the global MdiForm points at an object whose DeskTopTitle can
// be changed between measurements; its destructor clears that pointer again. The review list is
// written to a temporary folder and closed before any reading is timed. The hook is installed only
// after the first measurement and removed before the module closes.
class TBenchMainForm : public TMainForm {
public:
    TBenchMainForm() { MdiForm = this; }
    ~TBenchMainForm() override { MdiForm = nullptr; }
    QObject *WindowObject() override { return nullptr; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override {}
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
};

// One pass over all verses, returning its CPU time. The character total starts from zero in each
// pass, so after several runs it still describes a single reading.
double ReadAll(qint64 &characters)
{
    const int total = VerseModule::TotalVerses();
    characters = 0;
    const double start = BenchTiming::ThreadCpuMilliseconds();
    QString text;
    for (int n = 1; n <= total; ++n) {
        DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmText);
        characters += text.size();
    }
    return BenchTiming::ThreadCpuMilliseconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    if (!VerseModule::OpenFromCommandLine(argc, argv, runs))
        return 1;
    DLLCalls::HTClr();
    DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stVerseText}));
    // The King James module stands in as the literal translation.
    BibleFil::BibleCtl->FindModuleType(VSN, 0);
    BibleFil::BibleCtl->SetModuleAbr(QStringLiteral("Literal"));
    BibleFil::BibleCtl->EndAccess();

    QTemporaryDir folder;
    // The user folder is set before the debug start-up and before the path of Compare.Txt is asked
    // for, and the temporary folder is deleted when main ends.
    KyvTypes::UDPath = folder.path() + QLatin1Char('/');
    debug::InitializationDebug();
    QFile review(debug::DebugPathAndFileName(QStringLiteral("Compare.Txt")));
    if (!review.open(QIODevice::WriteOnly))
        return 1;
    const TDBControl &standard = DLLNotes::StandardBible();
    // The step is a whole-number division: 31,102 verses give a step of 31, so verses 1, 32, 63
    // and so on are listed, 1,004 in all. Each entry is a line with an asterisk and the reference,
    // followed by three words on lines of their own.
    for (int n = 1; n <= VerseModule::TotalVerses(); n += VerseModule::TotalVerses() / 1000)
        review.write(("*" + DLLNotes::BibleReference(standard, n) + "\r\nthe\r\nand\r\nabsent\r\n").toUtf8());
    // Closing writes out what is still buffered, so the list is complete on disk before the first
    // verse is read.
    review.close();

    TBenchMainForm main;
    // The same reading without the hook, for comparison.
    {
        qint64 characters = 0;
        const std::vector<double> times = BenchTiming::WarmRuns(runs, [&] { return ReadAll(characters); });
        std::printf("all %d verses as marked-up text, no review hook: %.1f ms of CPU time (fastest of %d runs; median "
                    "%.1f ms)\n",
                    VerseModule::TotalVerses(), BenchTiming::Fastest(times), runs, BenchTiming::Median(times));
    }
    Services::LanguageDataQueries.FlagUniqueWords.Set(&LiteralCompare::FlagUniqueWords);
    // Each title has its own limit in milliseconds, 50 for the first and 200 for the second, and
    // the fastest run is judged against it.
    for (const auto &[title, limit] : {std::pair{"Study", 50.0}, std::pair{"Vudazoredi Vadaz Evevazir", 200.0}}) {
        // The form is already registered as MdiForm, so changing its title here is enough to
        // switch desktops; the hook stays the same for both rounds.
        main.DeskTopTitle = QString::fromLatin1(title);
        qint64 characters = 0;
        const std::vector<double> times = BenchTiming::WarmRuns(runs, [&] { return ReadAll(characters); });
        std::printf("all %d verses as marked-up text, desktop \"%s\": %.1f ms of CPU time (fastest of %d runs; median "
                    "%.1f ms; %lld characters) %s\n",
                    VerseModule::TotalVerses(), title, BenchTiming::Fastest(times), runs, BenchTiming::Median(times),
                    static_cast<long long>(characters), BenchTiming::Target(BenchTiming::Fastest(times), limit, "ms").c_str());
    }
    // The hook goes before the module is closed, so nothing can call it during the shutdown.
    Services::LanguageDataQueries.FlagUniqueWords.Reset();
    VerseModule::Close();
    return 0;
}
