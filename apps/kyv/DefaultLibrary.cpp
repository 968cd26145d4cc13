#include "apps/kyv/DefaultLibrary.h"

#include "compiler/BibleTextSource.h"
#include "compiler/BuildServices.h"
#include "compiler/KjvModule.h"
#include "core/WinSysLog.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace DefaultLibrary {

namespace {

const QString kAbbreviation = QStringLiteral("KJV");
const char kCompileSwitch[] = "--compile-default-library";

QString &compileProgram()
{
    static QString program;
    return program;
}

bool catalogueHasKingJames()
{
    using BibleFil::BibleCtl;
    const bool found = BibleCtl->FindModule(kAbbreviation);
    if (found)
        BibleCtl->EndAccess();
    return found;
}

// A module compiled on an earlier run is entered again from its version record.
bool registerCompiled(const QString &module)
{
    if (!QFile::exists(module + "Version.Dat") || !QFile::exists(module + "Text.Dat"))
        return false;
    BuildServices::BeginBuildRecord();
    const bool registered = BuildServices::BuildRecord().VersionLoad(module, module)
        && BuildServices::AddModuleFromVersionData(module);
    BuildServices::EndBuildRecord();
    return registered;
}

// With no default Bible chosen, the default library becomes it.
void chooseAsDefaultWhenNone()
{
    if (BuildServices::BibleAbbreviation(BuildServices::CurrentBibleVersion()).isEmpty()) {
        const TNotePtr kingJames = BuildServices::FindBibleVersion(kAbbreviation);
        if (kingJames >= 0)
            BuildServices::SetCurrentBibleVersion(kingJames);
    }
}

// The compile in a process of its own: the program run again with the
// compile switch. Nothing when no such program is set or it does not start
// (Started false); else whether the module was made, Error the reason.
struct TChildCompile {
    bool Started = false;
    bool Ok = false;
    QString Error;
};

TChildCompile compileInChild(const QString &def, const QString &module, const QString &work)
{
    TChildCompile result;
    if (compileProgram().isEmpty())
        return result;
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(compileProgram(), {QString::fromLatin1(kCompileSwitch), def, module, work});
    if (!child.waitForStarted())
        return result;
    result.Started = true;
    child.waitForFinished(-1);
    result.Ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!result.Ok) {
        result.Error = QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        if (result.Error.isEmpty())
            result.Error = child.exitStatus() == QProcess::NormalExit
                               ? QStringLiteral("the compile ended with code %1").arg(child.exitCode())
                               : QStringLiteral("the compile stopped: ") + child.errorString();
    }
    return result;
}

// The compile's buffers are freed when it ends, but the allocator keeps the
// pages for itself; handed back, the session goes on leaner.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

void EnsureKingJamesBible()
{
    if (!BibleFil::BibleCtl || catalogueHasKingJames())
        return;
    const QString module = BuildServices::UserDataFolder() + kAbbreviation + "/";
    if (registerCompiled(module)) {
        chooseAsDefaultWhenNone();
        return;
    }
    QTemporaryDir work;
    if (!work.isValid())
        return;
    QString error;
    const QString text = work.filePath("kjv.txt");
    if (!KjvModule::WriteKjvText(text, &error)) {
        WinSys::StartupLog("Default library not made: " + error);
        return;
    }
    const QString source = work.filePath("source");
    const auto written = BibleTextSource::WriteModuleSource(text, kAbbreviation, source, "King James Version");
    if (!written.Ok) {
        WinSys::StartupLog("Default library not made: " + written.Error);
        return;
    }
    const QString def = source + "/" + kAbbreviation + ".Def";
    const TChildCompile child = compileInChild(def, module, work.filePath("build"));
    if (child.Started) {
        // The module is entered from its version record, as on later runs;
        // this process's modules were never closed.
        const bool entered = child.Ok && registerCompiled(module);
        WinSys::StartupLog(entered    ? "Default library: King James Version compiled into " + module
                           : child.Ok ? "Default library not made: the compiled module in " + module + " was not entered"
                                      : "Default library not made: " + child.Error);
        if (entered)
            chooseAsDefaultWhenNone();
        // Writing the source took its share as well.
        releaseFreedMemory();
        return;
    }
    KjvModule::TCompileOptions options;
    options.WorkFolder = work.filePath("build");
    options.Register = true;
    const auto compiled = KjvModule::CompileDef(def, module, options);
    WinSys::StartupLog(compiled.Ok ? "Default library: King James Version compiled into " + module
                                   : "Default library not made: " + compiled.Error);
    chooseAsDefaultWhenNone();
    // The build closed every module, the start-up's record included.
    if (!BuildServices::ReopenDefaultBible())
        WinSys::StartupLog("Default library: no Bible could be opened after the compile");
    releaseFreedMemory();
}

void SetCompileProgram(const QString &program) { compileProgram() = program; }

bool IsCompileSwitch(int argc, char **argv) { return argc >= 2 && qstrcmp(argv[1], kCompileSwitch) == 0; }

int RunCompileSwitch(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s DEF OUTFOLDER WORKFOLDER\n", kCompileSwitch);
        return 2;
    }
    QCoreApplication app(argc, argv);
    KjvModule::TCompileOptions options;
    options.WorkFolder = QString::fromLocal8Bit(argv[4]);
    const auto compiled =
        KjvModule::CompileDef(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), options);
    if (!compiled.Ok) {
        std::fprintf(stderr, "%s\n", qPrintable(compiled.Error));
        return 1;
    }
    return 0;
}

} // namespace DefaultLibrary
