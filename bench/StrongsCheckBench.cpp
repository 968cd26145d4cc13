// The Strong's number check over a whole Bible with the concordance's cache
// present: the King James text tagged with made-up Strong's numbers (see
// langtools/tests/TaggedBible.h) compiled by this tree's compiler, and
// "_WigramConcordance" written from the same numbers. The first run builds
// the cache; the later runs are timed. Prints milliseconds (goal: 2 s).
//
//   langtools_strongs_bench [runs]
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "compiler/KjvModule.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/debug.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "langtools/CheckStrongsNumber.h"
#include "langtools/tests/TaggedBible.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// The setup runs in a fixed order: tag and compile the text, open it, register it as KJV, then
// write the concordance from the same numbers. Only then is the check run. A setup step that
// reports failure prints its reason and ends with 1. The timings and the check's own verdict are
// only printed and leave the exit code at 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // No argument gives 5 runs. Text that is not a number, such as "abc", reads as 0 and is raised
    // to 1, so at least one run is always asked for.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Platform::TScopedScriptedDialogs dialogs;
    QString error;
    const QString source = KjvModule::SourceFolder(&error);
    if (source.isEmpty()) {
        std::fprintf(stderr, "no King James source: %s\n", qPrintable(error));
        return 1;
    }
    const TaggedBible::TTagged tagged = TaggedBible::Tag(source);
    if (!tagged.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(tagged.Error));
        return 1;
    }
    const QString folder = TaggedBible::Compile(QStringLiteral("kjv"), tagged, &error);
    QString why;
    // The module is opened only when compiling gave a folder. The reason for a failure is then in
    // one of the two strings, so both are printed.
    if (folder.isEmpty() || !VerseModule::Open(folder, why)) {
        std::fprintf(stderr, "%s%s\n", qPrintable(error), qPrintable(why));
        return 1;
    }
    // Must stay alive until the last read: the user data and the concordance both lie under it,
    // and its destructor removes the folder.
    QTemporaryDir scratch;
    KyvTypes::UDPath = scratch.path() + QStringLiteral("/UserData/");
    QDir().mkpath(KyvTypes::UDPath);
    debug::InitializationDebug();
    // Every category number is accepted here, so no category list has to be set up.
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    DLLNotes::InitializationDLLNotes();
    DLLHT::InstallReferenceHooks();
    BibleFil::InstallNoteSetCatalogue();
    // The module is given the abbreviation that the check is later called with.
    BibleFil::BibleCtl->FindModuleType(VSN, 0);
    BibleFil::BibleCtl->SetModuleAbr(QStringLiteral("KJV"));
    BibleFil::BibleCtl->EndAccess();

    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = QStringLiteral("_WigramConcordance");
    control.Radix = 5;
    control.ModuleCode = mcTopics;
    control.NoteType = BibleFil::ModuleCodeToNoteType(mcTopics);
    const QString path = scratch.path() + QStringLiteral("/Data/_WigramConcordance");
    // The control record goes into the "00/" folder beside the path, while the module is added
    // with the bare path. The record is saved first, and a failed save skips the adding.
    if (!BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control)
        || !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path)) {
        std::fprintf(stderr, "the concordance could not be made under %s\n", qPrintable(path));
        return 1;
    }
    // Both values are taken before EndAccess, since the entries are written after it.
    const TNoteType type = BibleFil::BibleCtl->GetModuleNoteType();
    const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    const QMap<int, QStringList> entries = TaggedBible::ConcordanceEntries(tagged.Numbers);
    if (!TaggedBible::WriteEntries(type, notePtr, entries, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // Timed apart from the later runs, because building the cache would otherwise count in their
    // figures.
    QElapsedTimer first;
    first.start();
    const bool sound = CheckStrongsNumber::CheckTranslationForStrongsNumbers(QStringLiteral("KJV"));
    std::printf("first run, the cache built from %d concordance entries: %lld ms (%s)\n", int(entries.size()),
                static_cast<long long>(first.elapsed()), sound ? "no errors" : "errors found");
    // Filled as a side effect of each call below, whereas the CPU times come back through
    // WarmRuns. The goal is judged by the fastest wall clock time.
    std::vector<double> wall;
    const std::vector<double> times = BenchTiming::WarmRuns(runs, [&] {
        QElapsedTimer clock;
        clock.start();
        const double start = BenchTiming::ThreadCpuMilliseconds();
        CheckStrongsNumber::CheckTranslationForStrongsNumbers(QStringLiteral("KJV"));
        wall.push_back(double(clock.elapsed()));
        return BenchTiming::ThreadCpuMilliseconds() - start;
    });
    std::printf("Strong's check of all 31102 verses with the cache present: %.1f ms of CPU time (fastest of %d runs; "
                "median %.1f ms; wall clock fastest %.1f ms) %s\n",
                BenchTiming::Fastest(times), runs, BenchTiming::Median(times), BenchTiming::Fastest(wall),
                BenchTiming::Target(BenchTiming::Fastest(wall), 2000.0, "ms").c_str());
    // Where the time goes: the cache read alone, and the verses read alone.
    {
        BibleFil::BibleCtl->FindModule(QStringLiteral("_WigramConcordance"));
        QString control = BibleFil::BibleCtl->GetModuleNoteControlPath();
        BibleFil::BibleCtl->EndAccess();
        // A path ending in "00" becomes "00/", and one that already has its slash is left alone.
        if (!control.endsWith(u'/'))
            control += u'/';
        CheckStrongsNumber::TVerseNumbers numbers;
        QStringList errors;
        // The clock is read after the path lookup, so that only the load itself is measured.
        double start = BenchTiming::ThreadCpuMilliseconds();
        CheckStrongsNumber::LoadStrongsNoteset(numbers, errors, control);
        const double load = BenchTiming::ThreadCpuMilliseconds() - start;
        start = BenchTiming::ThreadCpuMilliseconds();
        // Verses count from 1 to the total inclusive. The list is new for each verse, so no lines
        // pile up, and making it is part of the measured time.
        for (int verse = 1; verse <= CheckStrongsNumber::TotalVerses; ++verse) {
            TStringList lines;
            DLLNotes::NoteRead(VSN, 0, verse, lines);
        }
        const double read = BenchTiming::ThreadCpuMilliseconds() - start;
        std::printf("of which the cache read %.1f ms, the verses read as notes %.1f ms\n", load, read);
    }
    VerseModule::Close();
    return 0;
}
