// kyvbench: benchmarks on real data and the commands that the engine's checks
// use to make and read modules from the command line.
//
//   kyvbench                              run every benchmark, print each figure with its unit
//   kyvbench source TEXTFILE ABBREV OUTDIR
//   kyvbench compile DEF OUTDIR
//   kyvbench verses MODULEDIR
//   kyvbench open MODULEDIR
//   kyvbench search MODULEDIR QUERY
//   kyvbench archive MODULEFOLDER ARCHIVE
//   kyvbench restore ARCHIVE USERDATAFOLDER
//   kyvbench notes OUTDIR ABBREV
//   kyvbench stage [--compile] MODULE... (folders, ABBREV.lex or ABBREV.dic sources, into $XDG_DATA_HOME/ValdruneLite/)
//   kyvbench start                        ends at once: what every read-only command spends before its own work
#include "bench/Bench.h"
#include "core/IOLibSignal.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: kyvbench\n"
                 "       kyvbench source TEXTFILE ABBREV OUTDIR\n"
                 "       kyvbench compile DEF OUTDIR\n"
                 "       kyvbench verses MODULEDIR\n"
                 "       kyvbench open MODULEDIR\n"
                 "       kyvbench search MODULEDIR QUERY\n"
                 "       kyvbench archive MODULEFOLDER ARCHIVE\n"
                 "       kyvbench restore ARCHIVE USERDATAFOLDER\n"
                 "       kyvbench notes OUTDIR ABBREV\n"
                 "       kyvbench stage [--compile] MODULE...\n"
                 "       kyvbench start\n");
    return 2;
}

int Run(const QString &command, const QStringList &args)
{
    if (command == QLatin1String("source"))
        return Bench::Source(args);
    if (command == QLatin1String("compile"))
        return Bench::Compile(args);
    if (command == QLatin1String("verses"))
        return Bench::Verses(args);
    if (command == QLatin1String("open"))
        return Bench::Open(args);
    if (command == QLatin1String("search"))
        return Bench::Search(args);
    if (command == QLatin1String("archive"))
        return Bench::Archive(args);
    if (command == QLatin1String("restore"))
        return Bench::Restore(args);
    if (command == QLatin1String("notes"))
        return Bench::Notes(args);
    if (command == QLatin1String("stage"))
        return Bench::Stage(args);
    if (command == QLatin1String("start") && args.isEmpty())
        return 0;
    return usage();
}

// A damaged module raises the program's internal error: the command reports
// it and fails, as a program that scripts call must.
int RunReporting(const QString &command, const QStringList &args)
{
    try {
        return Run(command, args);
    } catch (const SystemError &error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(command), qPrintable(error.Message()));
        return 1;
    }
}

// The commands that only read a module and print: they need no event loop,
// and a process that scripts start many times does not set up an application.
bool ReadsOnly(const char *command)
{
    for (const char *name : {"verses", "open", "search", "start"})
        if (std::strcmp(command, name) == 0)
            return true;
    return false;
}

} // namespace

#if defined(KYV_PROFILE_GENERATE)
// The training tree's engine counts its branches; a command that ends at once
// writes the counts first (an ordinary exit writes them itself).
extern "C" void __gcov_dump(void);
#endif

int main(int argc, char **argv)
{
    if (argc > 1 && ReadsOnly(argv[1])) {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const int result = RunReporting(QString::fromLocal8Bit(argv[1]), args);
        // Such a command has closed its module and has nothing left to save:
        // it ends without running every object's destructor at exit, which
        // would bring back pages of code and data that the work never needed.
        std::fflush(stdout);
        std::fflush(stderr);
#if defined(KYV_PROFILE_GENERATE)
        __gcov_dump();
#endif
        std::_Exit(result);
    }
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Bench::All(app.applicationFilePath());
    const QString command = args.takeFirst();
    return RunReporting(command, args);
}
