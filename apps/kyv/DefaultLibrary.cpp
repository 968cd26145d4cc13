#include "apps/kyv/DefaultLibrary.h"

#include "compiler/BibleTextSource.h"
#include "compiler/BuildServices.h"
#include "compiler/KjvModule.h"
#include "core/WinSysLog.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace DefaultLibrary {

namespace {

const QString kAbbreviation = QStringLiteral("KJV");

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

// The compile's buffers are freed when it ends, but the allocator keeps the
// pages for itself; handed back, the first session runs as lean as later ones.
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
    KjvModule::TCompileOptions options;
    options.WorkFolder = work.filePath("build");
    options.Register = true;
    const auto compiled = KjvModule::CompileDef(source + "/" + kAbbreviation + ".Def", module, options);
    WinSys::StartupLog(compiled.Ok ? "Default library: King James Version compiled into " + module
                                   : "Default library not made: " + compiled.Error);
    chooseAsDefaultWhenNone();
    // The build closed every module, the start-up's record included.
    if (!BuildServices::ReopenDefaultBible())
        WinSys::StartupLog("Default library: no Bible could be opened after the compile");
    releaseFreedMemory();
}

} // namespace DefaultLibrary
