// The King James Bible as a topical book: topic n is verse n of Debian's
// bible-kjv text, note 0 a title page, all written through the note buffer
// as the notes editor writes a book. Build Notes and the whole Compile Notes
// run through the tool runner as the compile dialog starts them; each is
// timed (median thread CPU time and wall clock, goals 1.5 s and 4 s) and the
// process's peak memory printed (goal under 400 MB).
//
// It checks as well as it measures: two builds give the same working file,
// and every topic read back through the engine from the compiled book equals
// the note of the text set and the source verse, but for the differences of
// AsCompared (one place). A failed check ends with status 1.
//
//   builders_bench [runs [topics]]   (topics: the first verses only, for a quick check)
#include "bench/BenchTiming.h"
#include "builders/BMBldNts.h"
#include "compiler/BuildServices.h"
#include "compiler/KjvModule.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using BenchTiming::Median;
using BenchTiming::ThreadCpuMilliseconds;

namespace {

const QString Abbr = QStringLiteral("KJB");
const QStringList TitlePage = {QStringLiteral("The King James Bible as a book."),
                               QStringLiteral("One topic for every verse.")};

QStringList KjvVerses(QString &error)
{
    const QString path = KjvModule::BuildTree() + QStringLiteral("/fixtures/kjv.txt");
    QStringList verses;
    if (!KjvModule::WriteKjvText(path, &error))
        return verses;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + path;
        return verses;
    }
    static const QRegularExpression verseLine(QStringLiteral("^\\s+\\d+ (.*)$"));
    for (const QByteArray &line : file.readAll().split('\n')) {
        const auto match = verseLine.match(QString::fromLatin1(line));
        if (match.hasMatch())
            verses << match.captured(1);
    }
    return verses;
}

// The one list of differences between a topic as written and as read back
// from the compiled book: blanks at the ends of lines and runs of blanks;
// the line break code "\&" with which the verse builder ends every record;
// the typographic forms the builder gives (a right quotation mark for an
// apostrophe, an em dash for two hyphens) and the blank it leaves between a
// dash and the punctuation after it.
QString AsCompared(const QStringList &lines)
{
    static const QRegularExpression dashBlank(QStringLiteral("-- ([;:,.?!)])"));
    QStringList kept;
    for (const QString &line : lines)
        if (line.trimmed() != QLatin1String("\\&"))
            kept << line.trimmed();
    return kept.join(u'\n')
        .replace(QChar(0x2019), u'\'')
        .replace(QString(QChar(0x2014)), QStringLiteral("--"))
        .replace(dashBlank, QStringLiteral("--\\1"))
        .simplified();
}

qint64 PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct TFolders {
    QString root, source, control, destination, work;
};

// A fresh runner on the book's folders, as the compile dialog leaves it.
std::unique_ptr<TSystemTools> MakeRunner(const TFolders &f)
{
    BuildServices::SetUserDataFolder(f.work);
    BuildServices::InitialUnicodeTranslationTables();
    RememberedToolPaths() = TToolPathMemory();
    auto runner = std::make_unique<TSystemTools>();
    SystemTools = runner.get();
    return runner;
}

void ShowErrors(const TFolders &f)
{
    QStringList errors;
    BuildServices::LoadFromFile(errors, f.work + QStringLiteral("Tools.Err"));
    for (const QString &line : errors.mid(0, 40))
        std::fprintf(stderr, "  %s\n", qPrintable(line));
}

// Build Notes alone, as the runner calls it; the working file's hash, empty
// after a failure.
QByteArray BuildNotes(const TFolders &f, double &cpu, double &wall)
{
    auto runner = MakeRunner(f);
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
    const bool built = BMBldNts::BuildNotes();
    cpu = ThreadCpuMilliseconds() - start;
    wall = double(clock.elapsed());
    BuildServices::EndBuildRecord();
    runner->SysLogClose();
    QFile working(f.work + Abbr);
    QByteArray hash;
    if (built && working.open(QIODevice::ReadOnly))
        hash = QCryptographicHash::hash(working.readAll(), QCryptographicHash::Sha1);
    else
        ShowErrors(f);
    SystemTools = nullptr;
    BuildServices::CloseAllTemporaryLists();
    return hash;
}

// The whole Compile Notes through the runner, as the compile dialog starts
// it; false after a failure.
bool CompileNotes(const TFolders &f, double &cpu, double &wall)
{
    auto runner = MakeRunner(f);
    runner->FormInit(TProgram::pgCompileNotes, -1, false);
    runner->SourcePathText = f.source;
    runner->DestinationPathText = f.destination;
    runner->ControlPathText = f.control;
    runner->ControlParmsText = Abbr;
    QElapsedTimer clock;
    clock.start();
    const double start = ThreadCpuMilliseconds();
    runner->CmdOKClick();
    cpu = ThreadCpuMilliseconds() - start;
    wall = double(clock.elapsed());
    const bool compiled = !runner->CriticalError && QFile::exists(f.destination + QStringLiteral("Version.Dat"));
    if (!compiled)
        ShowErrors(f);
    runner->CmdExitClick();
    SystemTools = nullptr;
    BuildServices::CloseAllTemporaryLists();
    return compiled;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QString error;
    QStringList verses = KjvVerses(error);
    if (verses.size() != 31102) {
        std::fprintf(stderr, "no King James text (%lld verses): %s\n", qlonglong(verses.size()), qPrintable(error));
        return 1;
    }
    if (argc > 2)
        verses = verses.mid(0, std::clamp(atoi(argv[2]), 200, 31102));
    QTemporaryDir scratch;
    TFolders f;
    f.root = scratch.path() + u'/';
    f.source = f.root + QStringLiteral("src/");
    f.control = f.root + QStringLiteral("ctl/");
    f.destination = f.root + QStringLiteral("dest/");
    f.work = f.root + QStringLiteral("work/");
    for (const QString &folder : {f.source, f.control, f.destination, f.work})
        QDir().mkpath(folder);
    KyvTypes::UDPath = f.work;
    KyvTypes::SDPath = f.work;
    Platform::TScopedScriptedDialogs dialogs;

    // The text set, written through the note buffer.
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::Hooks().Now.Set([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 30)); });
    DLLNotes::InitializationDLLNotes();
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = Abbr;
    control.Title = QStringLiteral("The King James Bible as a book");
    control.ModuleCode = mcBook;
    control.NoteType = BibleFil::ModuleCodeToNoteType(mcBook);
    control.Radix = 100;
    const TNoteType type = control.NoteType;
    const QString set = f.source + Abbr;
    // The text set alone in a fresh catalogue (a compile enters its module
    // in the catalogue it finds).
    const auto enterTextSet = [&]() -> TNotePtr {
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        if (!BibleFil::BibleCtl->AddModuleFromNoteControlData(control, set))
            return -1;
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    };
    const TNotePtr textSet =
        BibleFil::SaveNotesCtl(set + QStringLiteral("00/") + BibleFil::GetModuleSuffix(type) + QStringLiteral("03000"),
                               control)
            ? enterTextSet()
            : -1;
    if (textSet < 0) {
        std::fprintf(stderr, "cannot create the note set %s\n", qPrintable(set));
        return 1;
    }
    double start = ThreadCpuMilliseconds();
    for (int n = 0; n <= verses.size(); ++n) {
        TStringList lines;
        lines.SetLines(n == 0 ? TitlePage : QStringList{verses[n - 1]});
        if (!DLLNotes::NoteTextWrite(type, textSet, n, lines, QString(), false, false)) {
            std::fprintf(stderr, "topic %d not written\n", n);
            return 1;
        }
    }
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    std::printf("write the text set (%lld topics and a title page): %.0f ms\n", qlonglong(verses.size()),
                ThreadCpuMilliseconds() - start);
    QStringList textNotes;
    for (int n = 0; n <= verses.size(); ++n) {
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(type, textSet, n, header, lines);
        textNotes << AsCompared(lines.ToQStringList());
    }
    BuildServices::SaveToFile({QStringLiteral("ModuleTitle \"The King James Bible as a book\""),
                               QStringLiteral("ModuleShortTitle ") + Abbr, QStringLiteral("ModuleCode Book"),
                               QStringLiteral("LanguageCode English"), QStringLiteral("NumberOfBooks 1"),
                               QStringLiteral("NumberOfChapters 1"), QStringLiteral("NumberOfVerses ") + QString::number(verses.size()),
                               QStringLiteral("CaseSensitive")},
                              f.control + Abbr + QStringLiteral(".Def"));
    BMBldNts::RegisterNoteBuilder();

    int failures = 0;
    std::vector<double> buildCpu, buildWall, compileCpu, compileWall;
    QByteArray firstWorking;
    for (int run = 0; run < runs; ++run) {
        double cpu = 0, wall = 0;
        enterTextSet();
        const QByteArray working = BuildNotes(f, cpu, wall);
        if (working.isEmpty()) {
            std::fprintf(stderr, "Build Notes failed\n");
            return 1;
        }
        if (run == 0)
            firstWorking = working;
        else if (working != firstWorking && ++failures)
            std::fprintf(stderr, "build %d gave another working file\n", run + 1);
        buildCpu.push_back(cpu);
        buildWall.push_back(wall);
        enterTextSet();
        if (!CompileNotes(f, cpu, wall)) {
            std::fprintf(stderr, "Compile Notes failed\n");
            return 1;
        }
        compileCpu.push_back(cpu);
        compileWall.push_back(wall);
    }
    std::printf("Build Notes:   %.0f ms CPU, %.0f ms wall (median of %d) %s\n", Median(buildCpu), Median(buildWall),
                runs, BenchTiming::Target(Median(buildCpu), 1500, "ms").c_str());
    std::printf("Compile Notes: %.0f ms CPU, %.0f ms wall (median of %d) %s\n", Median(compileCpu),
                Median(compileWall), runs, BenchTiming::Target(Median(compileCpu), 4000, "ms").c_str());
    std::printf("peak memory:   %lld MB %s\n", PeakMegabytes(),
                BenchTiming::Target(double(PeakMegabytes()), 400, "MB").c_str());

    // Every topic read back from the compiled book.
    Common::ResetNoteSetCatalogue();
    DLLNotes::FreeNoteMaps();
    delete BibleFil::BibleCtl;
    BibleFil::BibleCtl = new TBibleCtl;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(Abbr, mcBook);
    catalogue.SetModuleCode(mcBook);
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModulePath(f.destination);
    catalogue.SetModuleTitle(control.Title);
    const TNotePtr compiled = catalogue.GetModuleNotePtr();
    catalogue.EndAccess();
    DLLInit::Initial();
    start = ThreadCpuMilliseconds();
    int differing = 0;
    for (int n = 1; n <= verses.size(); ++n) {
        TStringList lines;
        DLLNotes::NoteRead(type, compiled, n, lines);
        const QString read = AsCompared(lines.ToQStringList());
        const QString source = AsCompared({verses[n - 1]});
        if (read == textNotes[n] && read == source)
            continue;
        if (++differing <= 5)
            std::fprintf(stderr, "topic %d:\n  read   %s\n  note   %s\n  source %s\n", n, qPrintable(read),
                         qPrintable(textNotes[n]), qPrintable(source));
    }
    std::printf("read back %lld topics: %.0f ms, %d differing\n", qlonglong(verses.size()), ThreadCpuMilliseconds() - start,
                differing);
    DLLCalls::ShutDownAllDatabases();
    DLLInit::FreeWorkAreas();
    return failures + differing > 0 ? 1 : 0;
}
