// The King James Bible as a commentary of cross references: each verse's note
// is a bold link to the next verse (the last back to the first), in
// commentary order. Build Notes runs every note check on it, each link
// resolved in the compiled King James module; timed (median thread CPU time
// and wall clock, goal 3 s).
//
// It checks as well as it measures: the clean set gives no report, and the
// same set with three planted faults (an odd italics code, a link to a
// chapter Genesis does not have, a footnote left open) gives reports naming
// exactly those three verses. A failed check ends with status 1.
//
//   builders_xref_bench [MODULEDIR] [runs]
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "builders/BMBldNts.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using BenchTiming::Median;
using BenchTiming::ThreadCpuMilliseconds;

namespace {

const QString Abbr = QStringLiteral("XRef");

struct TFolders {
    QString source, control, destination, work;
};

// The set's one note file: the preamble, then a note per verse in
// commentary order, a planted text in place of the link where given.
void WriteSet(const TFolders &f, const QMap<int, QString> &planted)
{
    const TDBControl &bible = BuildServices::AssociatedBibleRecord();
    const int total = bible.TotalVerses(), firstNT = bible.FirstNTVerseBase();
    const int c = total - firstNT + 2;
    QMap<int, QString> byHeader;
    for (int verse = 1; verse <= total; ++verse) {
        const int header = verse >= firstNT ? verse - firstNT + 1 : verse + c - 1;
        const QString next = BuildServices::VrsToRef(bible, verse % total + 1, fmXrefStandard);
        byHeader[header] = planted.value(verse, QStringLiteral("See \\\\#") + next + QStringLiteral("\\\\ next."));
    }
    QStringList notes = {QStringLiteral("00000"), QStringLiteral("Each note links the verse after it.")};
    for (auto it = byHeader.cbegin(); it != byHeader.cend(); ++it)
        notes << QStringLiteral("%1").arg(it.key(), 5, 10, QLatin1Char('0')) << it.value();
    QDir().mkpath(f.source + Abbr + QStringLiteral("00/"));
    QDir().mkpath(f.source + Abbr + QStringLiteral("01/"));
    BuildServices::SaveToFile({QStringLiteral("control")}, f.source + Abbr + QStringLiteral("00/v03000"));
    BuildServices::SaveToFile(notes, f.source + Abbr + QStringLiteral("01/v00001"));
}

// Build Notes through a fresh runner; the error lines of its log.
QStringList Build(const TFolders &f, double &cpu, double &wall, bool &built)
{
    BuildServices::SetUserDataFolder(f.work);
    QFile::remove(f.work + QStringLiteral("Tools.Err"));
    auto runner = std::make_unique<TSystemTools>();
    SystemTools = runner.get();
    runner->Source = f.source;
    runner->Control = f.control;
    runner->Destination = f.destination;
    runner->Working = f.work;
    runner->ModuleName = Abbr;
    runner->Parms = Abbr;
    runner->SysLogOpen();
    BuildServices::BeginBuildRecord();
    QElapsedTimer clock;
    clock.start();
    const double start = ThreadCpuMilliseconds();
    built = BMBldNts::BuildNotes();
    cpu = ThreadCpuMilliseconds() - start;
    wall = double(clock.elapsed());
    BuildServices::EndBuildRecord();
    runner->SysLogClose();
    SystemTools = nullptr;
    BuildServices::CloseAllTemporaryLists();
    QStringList errors;
    BuildServices::LoadFromFile(errors, f.work + QStringLiteral("Tools.Err"));
    return errors.filter(QStringLiteral(" At - File: "));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 0;
    if (!VerseModule::OpenFromCommandLine(argc, argv, runs))
        return 1;
    runs = argc > 2 ? runs : 3;
    QTemporaryDir scratch;
    const QString root = scratch.path() + u'/';
    TFolders f{root + QStringLiteral("src/"), root + QStringLiteral("ctl/"), root + QStringLiteral("dest/"),
               root + QStringLiteral("work/")};
    for (const QString &folder : {f.source, f.control, f.destination, f.work})
        QDir().mkpath(folder);
    KyvTypes::UDPath = f.work;
    Platform::TScopedScriptedDialogs dialogs;
    BibleDatServices::Hooks().CurrentVersion.Set([]() -> const TDBControl * {
        return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version.get() : nullptr;
    });
    DLLHT::InstallReferenceHooks();
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
    const QString path = f.source + Abbr;
    const auto catalogued = Common::NoteSetCatalogue().FindModule;
    Common::NoteSetCatalogue().FindModule = [path, catalogued](const QString &name, Common::TNoteSetModule &m) {
        if (name.compare(Abbr, Qt::CaseInsensitive) != 0)
            return catalogued && catalogued(name, m);
        m = {Abbr, path, true, true, NTS, 0};
        return true;
    };
    BuildServices::SaveToFile({QStringLiteral("ModuleTitle \"Cross References\""), QStringLiteral("ModuleShortTitle ") + Abbr,
                               QStringLiteral("ModuleCode Notes"), QStringLiteral("LanguageCode English"),
                               QStringLiteral("CaseSensitive")},
                              f.control + Abbr + QStringLiteral(".Def"));

    WriteSet(f, {});
    std::vector<double> cpus, walls;
    for (int run = 0; run < runs; ++run) {
        double cpu = 0, wall = 0;
        bool built = false;
        const QStringList errors = Build(f, cpu, wall, built);
        if (!built || !errors.isEmpty()) {
            std::fprintf(stderr, "the clean cross-reference set gave %lld reports\n", qlonglong(errors.size()));
            for (const QString &line : errors.mid(0, 20))
                std::fprintf(stderr, "  %s\n", qPrintable(line));
            return 1;
        }
        cpus.push_back(cpu);
        walls.push_back(wall);
    }
    std::printf("Build Notes, cross-reference set (31102 links): %.0f ms CPU, %.0f ms wall (median of %d) %s\n",
                Median(cpus), Median(walls), runs, BenchTiming::Target(Median(cpus), 3000, "ms").c_str());

    const QMap<int, QString> planted = {
        {3, QStringLiteral("An \\@odd italics code, then \\\\#Ge 1:4\\\\.")},
        {19000, QStringLiteral("See \\\\#Ge 99:1\\\\ instead.")},
        {31102, QStringLiteral("Grace {be with you all")},
    };
    WriteSet(f, planted);
    double cpu = 0, wall = 0;
    bool built = false;
    const QStringList errors = Build(f, cpu, wall, built);
    QStringList named, expected;
    for (const QString &line : errors)
        if (!named.contains(line.section(QStringLiteral("; "), -1)))
            named << line.section(QStringLiteral("; "), -1);
    for (int verse : planted.keys())
        expected << BuildServices::VrsToRef(BuildServices::AssociatedBibleRecord(), verse, 1);
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    std::printf("planted faults: reports name %s\n", qPrintable(named.join(QStringLiteral(", "))));
    VerseModule::Close();
    if (!built || named != expected) {
        std::fprintf(stderr, "the planted faults should name %s\n", qPrintable(expected.join(QStringLiteral(", "))));
        return 1;
    }
    return 0;
}
