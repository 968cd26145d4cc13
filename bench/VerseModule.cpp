#include "bench/VerseModule.h"

#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLVrsn.h"

#include <QDir>

namespace VerseModule {

bool Open(const QString &folder, QString &why)
{
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(u'/'))
        path += u'/';
    TDBControl version;
    if (!version.VersionLoad(path, path)) {
        why = path + ": no readable version record (" + version.LastLoadError() + ")";
        return false;
    }
    KyvTypes::CurrentBibleVersion = 0;
    BibleFil::BibleCtl = new TBibleCtl;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(version.ModuleAbr(), mcBible);
    catalogue.SetModuleCode(mcBible);
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModulePath(path);
    catalogue.SetModuleTitle(version.ModuleTitle());
    catalogue.EndAccess();
    DLLInit::Initial();
    if (!DLLCalls::SetMdsPtr(VSN, 0, {}, 0)) {
        why = path + ": the module cannot be opened " + DLLVrsn::LastDoInitError();
        return false;
    }
    return true;
}

int TotalVerses() { return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version->TotalVerses() : 0; }

void Close()
{
    DLLCalls::ShutDownAllDatabases();
    DLLInit::FreeWorkAreas();
    delete BibleFil::BibleCtl;
    BibleFil::BibleCtl = nullptr;
}

} // namespace VerseModule
