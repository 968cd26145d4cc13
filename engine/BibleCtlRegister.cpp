// Adding entries to the catalogue and deleting them.
#include "engine/BibleFil.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/BibleFilNeighbourStandIns.h"

using namespace BibleFil;
namespace SI = BibleFilNeighbourStandIns;

bool TBibleCtl::AddModuleWithNoteType(const QString &abbr, TNoteType noteType)
{
    // An active entry only takes over the given spelling of the name and keeps its other
    // properties. One that is found but not active goes on to the resets below.
    if (FindModule(abbr)) {
        SetModuleAbr(abbr);
        if (GetModuleHeader() == mhActiveHeader)
            return true;
    } else {
        const TModuleHandle handle = NextBibleControlFreeEntry;
        // The arrays must reach this handle before it is used as an index.
        GrowArrays(handle);
        // A number given back by a deletion still holds the old entry; start
        // the new one clean (the row's per-note-type column is not the
        // entry's own and stays).
        BibleControl[size_t(handle)] = TBibleControl();
        BibleControlV[size_t(handle)] = TBibleControlV();
        TLocalControl &local = LocalControl[size_t(handle)];
        const auto column = local.IndexNoteTypes;
        local = TLocalControl();
        local.IndexNoteTypes = column;
        EntryPtr = handle;
        // The dummy entry is not indexed and does not advance the free number, so the next
        // addition uses the same slot.
        if (abbr != DummyAbr) {
            InitialFastIndexingEntryAdd(handle, noteType);
            InitialFastIndexingModuleAbrAdd(FIndexModuleAbrs, abbr, handle, ModuleIndexEntry);
            LastHitPosition = 0;
            BibleControl[size_t(handle)].ModuleHeader = mhActiveHeader;
            ++NextBibleControlFreeEntry;
        }
    }
    RangeCheck(QStringLiteral("AddModuleWithNoteType: ") + abbr);
    SetModuleHeader(mhActiveHeader);
    SetModuleAbr(abbr);
    SetModuleCode(mcUndefined);
    SetModulePath(QStringLiteral("*"));
    SetModuleIndex(0);
    SetModuleCodePage(CDPG_English);
    SetModuleLanguageCode(lcUndefined);
    return true;
}

bool TBibleCtl::AddModuleWithModuleCode(const QString &abbr, TModuleCode moduleCode)
{
    return AddModuleWithNoteType(abbr, ModuleCodeToNoteType(moduleCode));
}

QString TBibleCtl::DeleteEntry(TModuleHandle item)
{
    if (item < 0 || item >= Capacity())
        return QString();
    const QString abbr = BibleControlV[size_t(item)].ModuleAbr;
    QString listing;
    // The listing is made while the entry is still intact, and the indexes are cleared before the
    // header is.
    if (CompareModuleAbr(abbr, DummyAbr) != 0)
        listing = FileSaveBibleControlEntry(BibleControl[size_t(item)], BibleControlV[size_t(item)]);
    RemoveFromIndexes(item);
    BibleControl[size_t(item)].ModuleHeader = mhUndefined;
    // Only the last number is given back: with 8 as the next free one, deleting 7 makes it 7,
    // while deleting 5 leaves a hole.
    if (item + 1 == NextBibleControlFreeEntry)
        --NextBibleControlFreeEntry;
    ChangeFlg = true;
    EndAccess();
    return listing;
}

void TBibleCtl::DeleteInactiveEntries()
{
    // Runs downwards so that a row of inactive entries at the end is given back one by one: with
    // 10 free next, deleting 9 and then 8 brings it to 8. Upwards, only 9 would be regained.
    for (TModuleHandle i = MaxBibleControlItems(); i >= 0; --i)
        if (i < Capacity() && BibleControl[size_t(i)].ModuleHeader == mhInactiveHeader)
            DeleteEntry(i);
}
