#pragma once
// A compiled module folder made the engine's current Bible, for the search
// tools of bench/: a catalogue of one entry in memory and the engine's work
// areas, as the program sets them up at start-up.
#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVrsn.h"

#include <QDir>
#include <QString>

namespace SearchModule {

// Opens Folder; false with Error when it is no readable compiled module.
inline bool Open(QString folder, QString &error)
{
    folder = QDir(folder).absolutePath() + QLatin1Char('/');
    TDBControl version;
    if (!version.VersionLoad(folder, folder)) {
        error = folder + QStringLiteral(": no module version record");
        if (!version.LastLoadError().isEmpty())
            error += QStringLiteral(" (") + version.LastLoadError() + QLatin1Char(')');
        return false;
    }
    KyvTypes::HDPath = folder;
    KyvTypes::CurrentBibleVersion = 0;
    BibleFil::BibleCtl = new TBibleCtl;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(version.ModuleAbr(), version.ModuleCode());
    catalogue.SetModuleCode(version.ModuleCode());
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModulePath(folder);
    catalogue.SetModuleTitle(version.ModuleTitle());
    catalogue.EndAccess();
    DLLInit::Initial();
    DLLSrch::InstallReaderHooks();
    DLLSrch::ClearRange();
    if (!DLLCalls::SetMdsPtr(VSN, 0, {}, 0)) {
        error = folder + QStringLiteral(": the module cannot be opened ") + DLLVrsn::LastDoInitError();
        return false;
    }
    return true;
}

inline void Close()
{
    DLLCalls::ShutDownAllDatabases();
    DLLInit::FreeWorkAreas();
    delete BibleFil::BibleCtl;
    BibleFil::BibleCtl = nullptr;
}

} // namespace SearchModule
