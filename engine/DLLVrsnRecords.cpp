// Open-module records and opening and closing modules.
#include "engine/DLLVrsn.h"

#include "core/IOLibSignal.h"
#include "engine/DLLCalls.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace DLLVrsn {

namespace {

// Every record, by catalogue handle, in the order of the handles. The
// catalogue entry of a handle holds a plain pointer to its record; the
// records themselves live here. A process holds a few: a sorted list serves
// them without a tree's code.
using TRecords = std::vector<std::pair<TModuleHandle, std::unique_ptr<TMds>>>;
TRecords &Records()
{
    static TRecords records;
    return records;
}

// Where the record of Handle stands or would stand.
TRecords::iterator PlaceOf(TModuleHandle handle)
{
    TRecords &records = Records();
    return std::lower_bound(records.begin(), records.end(), handle,
                            [](const TRecords::value_type &entry, TModuleHandle h) { return entry.first < h; });
}

TRecords::iterator FindRecord(TModuleHandle handle)
{
    const auto at = PlaceOf(handle);
    return at != Records().end() && at->first == handle ? at : Records().end();
}

TBibleCtl *Catalogue() { return BibleFil::BibleCtl; }

bool InCatalogue(TModuleHandle handle)
{
    return Catalogue() && handle >= 0 && handle <= Catalogue()->MaxBibleControlItems() && handle < Catalogue()->Capacity();
}

// Links Record to catalogue entry Handle, keeping the catalogue's selection.
void Link(TModuleHandle handle, TMdsPtr record)
{
    if (!InCatalogue(handle))
        return;
    TBibleCtl &catalogue = *Catalogue();
    const TModuleHandle selected = catalogue.GetModuleHandle();
    catalogue.SetModuleHandle(handle);
    if (record || catalogue.GetModuleDatabasePtr())
        catalogue.SetModuleDatabasePtr(record);
    catalogue.SetModuleHandle(selected);
}

void ResetRecord(TMds &record)
{
    record.Mdsct = 1;
    record.Kyv = TKyv();
    // A record opened again keeps its parts, cleared where they lie: new
    // ones would be made before the old ones are freed and touch as many
    // fresh pages again.
    if (record.Version)
        *record.Version = TDBControl();
    else
        record.Version = std::make_unique<TDBControl>();
    if (record.TextOpt)
        record.TextOpt->Reset(record.Version.get());
    else
        record.TextOpt = std::make_unique<TTextOpt>(record.Version.get());
    record.TextNdx = std::make_unique<TTextNdx>();
    record.VersionStd = TVersionStd();
    record.VersionExt = TVersionExt();
    record.Version->SetCodePage(TCodePage(0));
    record.Version->SetModuleAbr(QStringLiteral("????????"));
    record.Version->SetModuleTitle(QStringLiteral("????????"));
}

// Closes the files of Record whatever the current module is.
void CloseFilesOf(TMdsPtr record)
{
    const TMdsPtr saved = MdsPtr;
    MdsPtr = record;
    DoEnd();
    MdsPtr = saved == record ? nullptr : saved;
}

quint8 PartOfModuleIndex(qint32 moduleIndex)
{
    switch (moduleIndex) {
    case 0:
    case 1: return 1u << 0;
    case 2: return 1u << 1;
    case 3: return 1u << 2;
    default:
        IOLib::Signal(QStringLiteral("DllVrsn:KyvOpen - SetMdsPtr Invalid ModuleIndex ") + QString::number(moduleIndex));
    }
}

int Opened(TModuleHandle handle)
{
    TBibleCtl &catalogue = *Catalogue();
    catalogue.SetModuleHandle(handle);
    MdsPtr->Kyv.selver = PartOfModuleIndex(catalogue.GetModuleIndex());
    catalogue.EndAccess();
    return 0;
}

// One attempt on a fresh record, made current; the record is gone again
// when the attempt fails (or raises).
int TryOpen(TModuleHandle handle)
{
    MdsPtr = MDSCreate(handle);
    int result = 4;
    try {
        result = KYVOpn(handle);
    } catch (...) {
        MDSDestroy(handle);
        throw;
    }
    if (result != 0) {
        MDSDestroy(handle);
        ReportDoInitFailure();
    }
    return result;
}

} // namespace

TMdsPtr MDSCreate(TModuleHandle handle)
{
    auto at = PlaceOf(handle);
    TMdsPtr record = nullptr;
    if (at != Records().end() && at->first == handle) {
        record = at->second.get();
        CloseFilesOf(record);
    } else {
        record = Records().emplace(at, handle, std::make_unique<TMds>())->second.get();
    }
    ResetRecord(*record);
    Link(handle, record);
    BibleFil::MdsUseCount = [](const TMds *mds) { return qint64(mds->Mdsct); };
    return record;
}

void MDSDestroy(TModuleHandle handle)
{
    if (handle == -1)
        return;
    auto it = FindRecord(handle);
    if (it != Records().end()) {
        TMdsPtr record = it->second.get();
        if (InCatalogue(handle)) {
            TBibleCtl &catalogue = *Catalogue();
            const TModuleHandle selected = catalogue.GetModuleHandle();
            catalogue.SetModuleHandle(handle);
            if (catalogue.GetModuleDatabasePtr() == record)
                catalogue.SetModuleDatabasePtr(nullptr);
            catalogue.SetModuleHandle(selected);
        }
        CloseFilesOf(record);
        DLLCalls::RecordDestroyed(record);
        // Looked up again: the calls above may have changed the list. The
        // record goes once it has left the list.
        it = FindRecord(handle);
        if (it != Records().end()) {
            const std::unique_ptr<TMds> gone = std::move(it->second);
            Records().erase(it);
        }
    }
    MdsPtr = nullptr;
}

TMdsPtr MDSGet(TModuleHandle handle)
{
    if (handle == -1)
        return nullptr;
    if (MdsPtr && MdsPtr->Kyv.MdsId == handle)
        return MdsPtr;
    const auto it = FindRecord(handle);
    return it == Records().end() ? nullptr : it->second.get();
}

TModuleHandle MDSGetMdsID() { return MdsPtr ? MdsPtr->Kyv.MdsId : -1; }

int OpenModuleCount()
{
    int count = 0;
    for (const auto &[handle, record] : Records())
        if (record && record->Kyv.CompiledModule)
            ++count;
    return count;
}

void DestroyAllRecords()
{
    while (!Records().empty())
        MDSDestroy(Records().begin()->first);
    MdsPtr = nullptr;
}

int KYVOpn(TModuleHandle handle)
{
    MdsPtr->Kyv.MdsId = handle;
    TBibleCtl &catalogue = *Catalogue();
    catalogue.SetModuleHandle(handle);
    QString folder = catalogue.GetModulePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const TMdsPtr record = MdsPtr;
    int result = 4;
    try {
        result = DoInit(catalogue.GetModuleNoteType(), catalogue.GetModuleNotePtr(), folder);
    } catch (...) {
        MdsPtr = record;
        DoEnd();
        throw;
    }
    // A message on the way let other windows make another module current.
    MdsPtr = record;
    if (result != diOpened) {
        DoEnd();
        return result == diCannotOpen ? 1 : result == diVersion ? 3 : 4;
    }
    // The search never reaches past the last verse of the module now current.
    if (DLLInit::Search.range[1] > MdsPtr->Version->TotalVerses())
        DLLInit::Search.range[1] = MdsPtr->Version->TotalVerses();
    return 0;
}

int KYVOpen(TNoteType noteType, TNotePtr notePtr, TModuleHandle handle)
{
    // A record whose files were never opened (the start-up record) is not an open module.
    if (TMdsPtr record = MDSGet(handle); record && record->Kyv.CompiledModule) {
        MdsPtr = record;
        return 0;
    }
    int result = TryOpen(handle);
    if (result == 0)
        return Opened(handle);
    if (result != 1)
        return result;
    const QString failure = LastDoInitError();
    for (;;) {
        const TModuleHandle oldest = Catalogue()->GetModuleOldest();
        if (oldest < 0 || oldest == handle || !MDSGet(oldest))
            break;
        KyvCls(oldest);
        result = TryOpen(handle);
        if (result == 0)
            return Opened(handle);
        if (result != 1)
            return result;
    }
    if (TBibleCtl &catalogue = *Catalogue(); catalogue.FindModuleType(noteType, notePtr)) {
        const QString abbreviation = catalogue.GetModuleAbr();
        catalogue.EndAccess();
        IOLib::SignalContinue(QStringLiteral("DllVrsn:KYVOpen - Out of resources for module: ") + abbreviation +
                              QStringLiteral(" <") + failure + QStringLiteral("> The module is unavailable."));
        return 1;
    }
    Catalogue()->EndAccess();
    IOLib::Signal(QStringLiteral("DllVrsn:KYVOpen - Invalid NoteType, NotePtr: ") + QString::number(noteType) +
                  QLatin1Char('/') + QString::number(notePtr));
}

void KyvCls(TModuleHandle handle)
{
    const auto it = FindRecord(handle);
    if (it == Records().end())
        return;
    MdsPtr = it->second.get();
    DoEnd();
    MDSDestroy(handle);
}

} // namespace DLLVrsn
