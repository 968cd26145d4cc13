// The catalogue's cursor: selection, lookup by abbreviation and by module
// address, the two indexes and the fields of the selected entry.
#include "engine/BibleFil.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/BibleFilNeighbourStandIns.h"

#include <algorithm>

using namespace BibleFil;
namespace SI = BibleFilNeighbourStandIns;

namespace BibleFil {
// Null while there is no catalogue, so AliasModuleAbr and TModuleLookup test it before use.
TBibleCtl *BibleCtl = nullptr;

static qint64 NoUseCount(const TMds *) { return 0; }
qint64 (*MdsUseCount)(const TMds *mds) = NoUseCount;

// May be called twice, since deleting null does nothing. A TModuleLookup keeps its own copy of the
// pointer and uses it in its destructor, so none may outlive this call.
void FreeBibleCtl()
{
    delete BibleCtl;
    BibleCtl = nullptr;
}

// Turns a few general names into module abbreviations. Greek and Hebrew give the first default
// note of their type, or an empty string when there is no catalogue or no such note; a name that
// is not special comes back unchanged.
QString AliasModuleAbr(const QString &abbr)
{
    const bool greek = CompareModuleAbr(abbr, QStringLiteral("Greek")) == 0;
    const bool hebrew = CompareModuleAbr(abbr, QStringLiteral("Hebrew")) == 0;
    if (greek || hebrew)
        return BibleCtl ? BibleCtl->FindDefaultNote(greek ? GRK : HEB, 0) : QString();
    if (CompareModuleAbr(abbr, QStringLiteral("Sound")) == 0)
        return QStringLiteral("SPLAYER");
    if (CompareModuleAbr(abbr, QStringLiteral("Video")) == 0 || CompareModuleAbr(abbr, QStringLiteral("Movie")) == 0)
        return QStringLiteral("MMPLAYER");
    return abbr;
}

// Inserts one line into the sorted abbreviation index. The start argument is ModuleIndexEntry as
// FindModule left it: the position of a hit, or the negated lower neighbour after a miss.
// FindModule's binary search depends on the order kept here.
void InitialFastIndexingModuleAbrAdd(TIndexModuleAbrs &list, const QString &abbr, TModuleHandle handle, int start)
{
    const QString upper = UniCode::ToUpper(abbr);
    // The scan begins one line before the hint, whatever its sign: -7 and 7 both give 6, and 0
    // gives 0.
    int position = qMax(qAbs(start) - 1, 0);
    // A stale or foreign insertion point (one left by a search for another
    // name) must not put the line out of order: then search from the top.
    if (position > list.size() || (position > 0 && CompareModuleAbr(list.at(position - 1).Abr, upper) > 0))
        position = 0;
    // Stops at the first line that is not smaller, so the new line goes ahead of equal ones.
    // Adding D to A, C, E from position 0 passes A and C and inserts at 2.
    while (position < list.size() && CompareModuleAbr(list.at(position).Abr, upper) < 0)
        ++position;
    list.insert(position, TIndexModuleAbr{upper, handle});
}

} // namespace BibleFil

// Being a std::exception, it is caught by FindActiveModule, which answers false for it.
ERangeError::ERangeError(const QString &text) : std::out_of_range(text.toStdString()) {}

// ---------------------------------------------------------------- lifetime

TBibleCtl::TBibleCtl() { InitialBibleCtl(); }

TBibleCtl::~TBibleCtl() = default;

// Brings the catalogue back to its empty state. The arrays are cleared before they are resized, so
// that their entries are newly built and nothing of an earlier catalogue stays in them.
void TBibleCtl::InitialBibleCtl()
{
    FIndexModuleAbrs.clear();
    BibleControl.clear();
    BibleControlV.clear();
    LocalControl.clear();
    DefaultNoteNames.clear();
    FIndexNoteTypesCount.fill(0);
    // A negative number is only stored; no lookup runs, which matters because the arrays are empty
    // at this point.
    SetDefaultDictionary(-1);
    SetDefaultLibrary(-1);
    NextBibleControlFreeEntry = 0;
    BibleControl.resize(BibleControlFirstBlock);
    BibleControlV.resize(BibleControlFirstBlock);
    LocalControl.resize(BibleControlFirstBlock);
    // Has to follow the resize, since it walks the entries of LocalControl.
    SetSelected(false);
    EntryPtr = -1;
    ChangeFlg = false;
}

// ---------------------------------------------------------------- selection

void TBibleCtl::SetModuleHandle(TModuleHandle value)
{
    // -1 is accepted and means that no entry is selected. Any other value outside the range is
    // reported and the former selection stays.
    if (value == -1 || (value >= 0 && value <= MaxBibleControlItems())) {
        EntryPtr = value;
        return;
    }
    IOLib::SignalContinue(QStringLiteral("BibleCtl: SetModuleHandle - Value Out of Range ") + QString::number(value));
}

// Tells whether the selection points at an active or inactive entry. It answers false instead of
// throwing, since both the item range and the array size are tested before indexing.
bool TBibleCtl::ValidHeader() const
{
    if (EntryPtr < 0 || EntryPtr > MaxBibleControlItems() || EntryPtr >= Capacity())
        return false;
    const TModuleHeader header = BibleControl[size_t(EntryPtr)].ModuleHeader;
    return header == mhActiveHeader || header == mhInactiveHeader;
}

// Steps to the next active or inactive entry after handle and selects it. To walk the whole
// catalogue, start with handle at -1 and call until it returns false; any negative start begins at
// entry 0.
bool TBibleCtl::GetNextModuleHandle(TModuleHandle &handle)
{
    for (TModuleHandle next = qMax(handle + 1, 0); next <= MaxBibleControlItems() && next < Capacity(); ++next) {
        const TModuleHeader header = BibleControl[size_t(next)].ModuleHeader;
        if (header == mhActiveHeader || header == mhInactiveHeader) {
            handle = next;
            EntryPtr = next;
            return true;
        }
    }
    // At the end, handle no longer names the last entry found but takes the number of the free
    // entry.
    handle = NextBibleControlFreeEntry;
    EndAccess();
    return false;
}

// ---------------------------------------------------------------- lookup

QString TBibleCtl::AliasFor(const QString &abbr) const
{
    // Greek and Hebrew are resolved from this object's own default notes. AliasModuleAbr would ask
    // the global BibleCtl for them, which need not be this catalogue.
    const bool greek = CompareModuleAbr(abbr, QStringLiteral("Greek")) == 0;
    if (greek || CompareModuleAbr(abbr, QStringLiteral("Hebrew")) == 0)
        return FindDefaultNote(greek ? GRK : HEB, 0);
    return AliasModuleAbr(abbr);
}

// Out-of-range positions simply answer false, so FindModule can pass in a remembered position
// without checking it first.
bool TBibleCtl::IndexLineEquals(int position, const QString &abbr) const
{
    return position >= 0 && position < FIndexModuleAbrs.size()
        && CompareModuleAbr(abbr, FIndexModuleAbrs.at(position).Abr) == 0;
}

// Looks a name up in the sorted index and selects its entry. A hit sets EntryPtr, ModuleIndexEntry
// and LastHitPosition together. An empty name changes none of them, and an empty index only sets
// ModuleIndexEntry to 0. The name may be an abbreviation or a folder alias, as both have lines in
// the index.
bool TBibleCtl::FindModule(const QString &abbr)
{
    // The empty name is the reserved one that is never found.
    if (abbr.isEmpty())
        return false;
    if (FIndexModuleAbrs.isEmpty()) {
        ModuleIndexEntry = 0;
        return false;
    }
    const QString wanted = AliasFor(abbr);
    int hit = -1;
    // Asking for the same name again costs one comparison. The name at the remembered position is
    // compared afresh, so a position left over from before an index change cannot give a wrong
    // hit.
    if (IndexLineEquals(LastHitPosition, wanted)) {
        hit = LastHitPosition;
    } else {
        int lo = 0, hi = int(FIndexModuleAbrs.size()) - 1;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (CompareModuleAbr(wanted, FIndexModuleAbrs.at(mid).Abr) > 0)
                lo = mid;
            else
                hi = mid;
        }
        if (IndexLineEquals(lo, wanted))
            hit = lo;
        else if (IndexLineEquals(hi, wanted))
            hit = hi;
        if (hit < 0) {
            ModuleIndexEntry = -lo;
            EndAccess();
            return false;
        }
    }
    LastHitPosition = hit;
    ModuleIndexEntry = hit;
    EntryPtr = FIndexModuleAbrs.at(hit).Handle;
    return true;
}

// Like FindModule, but an entry that is found and not active counts as missing and the access is
// ended.
bool TBibleCtl::FindActiveModule(const QString &abbr)
{
    // GetModuleHeader throws ERangeError when the indexed handle lies outside the arrays; that is
    // answered as not found.
    try {
        if (!FindModule(abbr))
            return false;
        if (GetModuleHeader() == mhActiveHeader)
            return true;
    } catch (const std::exception &) {
        return false;
    }
    EndAccess();
    return false;
}

// Selects a module by its row within one note type. Row n of LocalControl holds, in the column of
// that type, the handle of the type's module number n, so notePtr is a row number and not a
// handle.
bool TBibleCtl::FindModuleType(TNoteType noteType, TNotePtr notePtr)
{
    if (noteType >= TNoteTypeCount || notePtr < 0 || notePtr >= FIndexNoteTypesCount[noteType]
        || notePtr >= Capacity()) {
        EndAccess();
        return false;
    }
    const TModuleHandle handle = LocalControl[size_t(notePtr)].IndexNoteTypes[noteType];
    if (handle < 0 || handle >= Capacity() || BibleControl[size_t(handle)].ModuleCode == mcUndefined) {
        EndAccess();
        return false;
    }
    // The entry is selected before its header is looked at, so a false result for an entry that is
    // not active still leaves it selected, unlike the two refusals above.
    EntryPtr = handle;
    return BibleControl[size_t(handle)].ModuleHeader == mhActiveHeader;
}

// Finds the entry with a database whose use count is lowest, or -1 when no entry has one. It does
// not move the selection.
TModuleHandle TBibleCtl::GetModuleOldest()
{
    TModuleHandle best = -1;
    // Counts are compared strictly below this start value, so a count of 2147483647 or more is
    // never chosen, and on a tie the lower handle wins.
    qint64 least = 2147483647;
    for (TModuleHandle i = 0; i <= MaxBibleControlItems() && i < Capacity(); ++i) {
        const TMdsPtr mds = LocalControl[size_t(i)].ModuleDatabasePtr;
        if (!mds)
            continue;
        const qint64 count = MdsUseCount(mds);
        if (count < least) {
            best = i;
            least = count;
        }
    }
    return best;
}

// ---------------------------------------------------------------- entries

void TBibleCtl::ClearAllSelectedModules()
{
    // Works through the selection, so EntryPtr does not come back to the entry the caller had
    // selected.
    for (TModuleHandle i = 0; i <= MaxBibleControlItems(); ++i) {
        EntryPtr = i;
        SetModuleSelected(false);
    }
    // Set here because SetModuleSelected does not touch the change flag.
    ChangeFlg = true;
}

// Sets both flags on all of LocalControl, unused capacity included, without moving EntryPtr or
// marking the catalogue as changed.
void TBibleCtl::SetSelected(bool value)
{
    for (TLocalControl &local : LocalControl) {
        local.Selected = value;
        local.SelectedDomain = value;
    }
}

// Makes n a valid index. The new size is the next multiple of the grow step above n: with a step
// of 100, n = 250 gives 300 and n = 300 gives 400.
void TBibleCtl::GrowArrays(int n)
{
    if (n < Capacity())
        return;
    const size_t capacity = size_t((n / BibleControlGrowStep) * BibleControlGrowStep + BibleControlGrowStep);
    // The three arrays must stay the same length, because one handle indexes them all. References
    // to entries taken before this are no longer valid.
    BibleControl.resize(capacity);
    BibleControlV.resize(capacity);
    LocalControl.resize(capacity);
}

int TBibleCtl::IndexNoteTypesCount(TNoteType noteType) const
{
    return noteType < TNoteTypeCount ? FIndexNoteTypesCount[noteType] : 0;
}

// Changes a header by handle, leaving the selection alone. There is no range check, so the handle
// must lie within the arrays.
void TBibleCtl::SetHeaderOf(TModuleHandle handle, TModuleHeader header)
{
    TBibleControl &record = BibleControl[size_t(handle)];
    if (record.ModuleHeader != header) {
        record.ModuleHeader = header;
        ChangeFlg = true;
    }
}

// ---------------------------------------------------------------- indexes

void TBibleCtl::InitialFastIndexing()
{
    // Rebuilds both indexes from the entries. Only active entries are taken in, each with a line
    // for its abbreviation and, when valid, a second one for its alias. Afterwards nothing is
    // selected.
    FIndexModuleAbrs.clear();
    FIndexNoteTypesCount.fill(0);
    for (TModuleHandle i = 0; i <= MaxBibleControlItems() && i < Capacity(); ++i) {
        if (BibleControl[size_t(i)].ModuleHeader != mhActiveHeader)
            continue;
        const QString abbr = UniCode::ToUpper(BibleControlV[size_t(i)].ModuleAbr);
        FIndexModuleAbrs.append(TIndexModuleAbr{abbr, i});
        // GetModuleAlias reads the selected entry, so the entry has to be selected first.
        EntryPtr = i;
        const QString alias = UniCode::ToUpper(GetModuleAlias());
        if (IsValidAlias(abbr, alias))
            FIndexModuleAbrs.append(TIndexModuleAbr{alias, i});
        InitialFastIndexingEntryAdd(i, LocalControl[size_t(i)].ModuleNoteType);
    }
    EntryPtr = -1;
    // The lines were appended in handle order and a stable sort keeps that order among equal
    // names, so the binary search finds the lowest handle first.
    std::stable_sort(FIndexModuleAbrs.begin(), FIndexModuleAbrs.end(),
                     [](const TIndexModuleAbr &a, const TIndexModuleAbr &b) {
                         return CompareModuleAbr(a.Abr, b.Abr) < 0;
                     });
    LastHitPosition = 0;
}

// Appends a module to the column of its note type. The rows live in LocalControl, which is why the
// row number is checked against the capacity too.
void TBibleCtl::InitialFastIndexingEntryAdd(TModuleHandle handle, TNoteType noteType)
{
    if (noteType >= TNoteTypeCount)
        return;
    const int k = FIndexNoteTypesCount[noteType];
    if (k >= Capacity() || k > MaxModuleHandle)
        throw ERangeError(QStringLiteral("BibleCtl.InitialFastIndexingEntryAdd: too many modules of one type"));
    // Links both ways: the row names the entry and the entry remembers its row. With two modules
    // already present, handle 9 goes into row 2, its ModuleNotePtr becomes 2 and the count 3.
    // RemoveFromIndexes relies on the pair agreeing.
    LocalControl[size_t(k)].IndexNoteTypes[noteType] = handle;
    LocalControl[size_t(handle)].ModuleNotePtr = k;
    FIndexNoteTypesCount[noteType] = k + 1;
}

// The note type is not needed, since RemoveFromIndexes finds the column itself. The name may also
// be an alias, because FindModule accepts both.
void TBibleCtl::InitialFastIndexingEntryDelete(const QString &abbr, TNoteType)
{
    if (!FindModule(abbr))
        return;
    RemoveFromIndexes(EntryPtr);
    // Still acts on the entry FindModule selected, as RemoveFromIndexes leaves EntryPtr alone.
    // With this header GetNextModuleHandle passes over the entry.
    SetModuleHeader(mhUndefined);
}

// Takes an entry out of the per-note-type table and the abbreviation index.
// The entry is found by number in whichever column holds it, so that an entry
// whose note type changed since it was indexed, or another entry with the
// same abbreviation or folder alias, can never be disturbed.
void TBibleCtl::RemoveFromIndexes(TModuleHandle entry)
{
    const TNotePtr k = LocalControl[size_t(entry)].ModuleNotePtr;
    for (int type = 0; k >= 0 && k < Capacity() && type < TNoteTypeCount; ++type) {
        qint32 &count = FIndexNoteTypesCount[size_t(type)];
        // Rows at or above the count are not in use, and a row naming another handle belongs to
        // another module; either way this is not the entry's column.
        if (k >= count || LocalControl[size_t(k)].IndexNoteTypes[size_t(type)] != entry)
            continue;
        // Closes the gap and corrects the moved entries. Removing 7 from a column 4, 7, 9 puts 9
        // into row 1 with ModuleNotePtr 1, clears row 2 to -1 and leaves a count of 2. Later
        // modules of the type thus get a new row number, so one remembered from before may name a
        // different module.
        for (int row = k + 1; row < count; ++row) {
            const TModuleHandle moved = LocalControl[size_t(row)].IndexNoteTypes[size_t(type)];
            LocalControl[size_t(row - 1)].IndexNoteTypes[size_t(type)] = moved;
            if (moved >= 0 && moved < Capacity())
                LocalControl[size_t(moved)].ModuleNotePtr = row - 1;
        }
        LocalControl[size_t(count - 1)].IndexNoteTypes[size_t(type)] = -1;
        --count;
        break;
    }
    // Removes the abbreviation line and the alias line alike. Running backwards keeps removeAt
    // from shifting lines that are still to be visited.
    for (qsizetype line = FIndexModuleAbrs.size() - 1; line >= 0; --line)
        if (FIndexModuleAbrs.at(line).Handle == entry)
            FIndexModuleAbrs.removeAt(line);
    LastHitPosition = 0;
}

// ---------------------------------------------------------------- field access

bool TBibleCtl::SelectionInArrays() const { return EntryPtr >= 0 && EntryPtr < Capacity(); }

// The guard of the reading side: it throws without saving anything. The name only goes into the
// message.
void TBibleCtl::CheckGetter(const char *name) const
{
    if (!SelectionInArrays())
        throw ERangeError(QStringLiteral("Range check error: BibleCtl.") + QLatin1String(name)
                          + QStringLiteral(" ModuleHandle: ") + QString::number(EntryPtr));
}

const TBibleControl &TBibleCtl::Entry(const char *name) const
{
    CheckGetter(name);
    return BibleControl[size_t(EntryPtr)];
}

const TBibleControlV &TBibleCtl::EntryV(const char *name) const
{
    CheckGetter(name);
    return BibleControlV[size_t(EntryPtr)];
}

// The guard of the writing side. The upper bound is inclusive, so the entry at
// NextBibleControlFreeEntry itself may be written, provided the arrays reach that far.
void TBibleCtl::RangeCheck(const QString &name)
{
    if (EntryPtr >= 0 && EntryPtr <= NextBibleControlFreeEntry && EntryPtr < Capacity())
        return;
    // Copied before FileSave so that the message names the entry that failed, even if saving moves
    // the selection.
    const TModuleHandle selected = EntryPtr;
    if (!KyvTypes::UDPath.isEmpty())
        FileSave(KyvTypes::UDPath);
    IOLib::Signal(QStringLiteral("Range Check Error for Property BibleCtl.") + name + QStringLiteral(" ModuleHandle: ")
               + QString::number(selected));
}

// Common body of the setters for TBibleControl fields: checks the selection, then writes.
// ChangeFlg is raised only when the value really differs, so storing the same value again does not
// mark the catalogue as changed.
template <class T>
void TBibleCtl::SetField(T TBibleControl::*field, const T &value, const char *name)
{
    RangeCheck(QLatin1String(name));
    T &stored = BibleControl[size_t(EntryPtr)].*field;
    if (stored != value) {
        stored = value;
        ChangeFlg = true;
    }
}

void TBibleCtl::SetText(QString TBibleControlV::*field, const QString &value, const char *name)
{
    RangeCheck(QLatin1String(name));
    QString &stored = BibleControlV[size_t(EntryPtr)].*field;
    if (stored != value) {
        stored = value;
        ChangeFlg = true;
    }
}

TModuleHeader TBibleCtl::GetModuleHeader() const { return Entry("ModuleHeader").ModuleHeader; }
void TBibleCtl::SetModuleHeader(TModuleHeader value) { SetField(&TBibleControl::ModuleHeader, value, "ModuleHeader"); }

QString TBibleCtl::GetModuleAbr() const { return EntryV("ModuleAbr").ModuleAbr; }

// Renames the selected entry and keeps the sorted index in step. An unchanged name does nothing,
// an equivalent one replaces just the text, and a really different one moves the index line.
void TBibleCtl::SetModuleAbr(const QString &value)
{
    if (CompareModuleAbr(value, QStringLiteral("Greek")) == 0 || CompareModuleAbr(value, QStringLiteral("Hebrew")) == 0)
        IOLib::SignalContinueWarning(QStringLiteral("Obsolete Module: ") + value);
    RangeCheck(QStringLiteral("ModuleAbr"));
    const QString newAbr = CreateValidModuleAbr(value);
    // A copy, because the old name is still needed for the search below.
    const QString stored = BibleControlV[size_t(EntryPtr)].ModuleAbr;
    if (newAbr == stored)
        return;
    // The two names differ only in ways the comparison ignores, so the index order still holds and
    // no line has to move.
    if (CompareModuleAbr(newAbr, stored) == 0) {
        BibleControlV[size_t(EntryPtr)].ModuleAbr = newAbr;
        ChangeFlg = true;
        return;
    }
    // An entry whose name is empty or DummyAbr has no line to move, so for it this step is left
    // out.
    if (!stored.isEmpty() && stored != DummyAbr) {
        // FindModule moves the selection, so it is kept here and put back before the new name is
        // written.
        const TModuleHandle selected = EntryPtr;
        if (FindModule(stored)) {
            const TModuleHandle handle = FIndexModuleAbrs.at(ModuleIndexEntry).Handle;
            FIndexModuleAbrs.removeAt(ModuleIndexEntry);
            // Called for the insertion hint it leaves in ModuleIndexEntry; whether it finds the
            // name does not matter here.
            FindModule(value);
            InitialFastIndexingModuleAbrAdd(FIndexModuleAbrs, newAbr, handle, ModuleIndexEntry);
        }
        LastHitPosition = 0;
        EntryPtr = selected;
    }
    BibleControlV[size_t(EntryPtr)].ModuleAbr = newAbr;
    // Adds the folder alias to the index if it is not there yet. It follows the new name because
    // IsValidAlias compares the alias with the stored abbreviation.
    SetModuleAlias(GetModuleAlias());
    ChangeFlg = true;
}

TModuleCode TBibleCtl::GetModuleCode() const { return Entry("ModuleCode").ModuleCode; }

void TBibleCtl::SetModuleCode(TModuleCode value)
{
    SetField(&TBibleControl::ModuleCode, value, "ModuleCode");
    // The note type is derived from the code and must follow it. The entry's row in the per-type
    // table is not moved here; RemoveFromIndexes allows for that by searching all columns.
    LocalControl[size_t(EntryPtr)].ModuleNoteType = ModuleCodeToNoteType(value);
}

TCodePage TBibleCtl::GetModuleCodePage() const { return Entry("ModuleCodePage").ModuleCodePage; }
void TBibleCtl::SetModuleCodePage(TCodePage value) { SetField(&TBibleControl::ModuleCodePage, value, "ModuleCodePage"); }

TLanguageCode TBibleCtl::GetModuleLanguageCode() const { return Entry("ModuleLanguageCode").ModuleLanguageCode; }
void TBibleCtl::SetModuleLanguageCode(TLanguageCode value)
{
    SetField(&TBibleControl::ModuleLanguageCode, value, "ModuleLanguageCode");
}

TDataBaseType TBibleCtl::GetModuleDBCode() const { return Entry("ModuleDBCode").ModuleDBCode; }
void TBibleCtl::SetModuleDBCode(TDataBaseType value) { SetField(&TBibleControl::ModuleDBCode, value, "ModuleDBCode"); }

qint32 TBibleCtl::GetModuleIndex() const
{
    const qint32 index = Entry("ModuleIndex").ModuleIndex;
    // Only 0 to 3 are valid to a caller; anything else stored in the entry is reported as a range
    // error.
    if (index < 0 || index > 3)
        throw ERangeError(QStringLiteral("Range check error: BibleCtl.ModuleIndex ") + QString::number(index));
    return index;
}

// Stores the remainder of a division by 128, so 130 is kept as 2.
void TBibleCtl::SetModuleIndex(qint32 value) { SetField(&TBibleControl::ModuleIndex, qint32(value % 128), "ModuleIndex"); }

quint8 TBibleCtl::GetModuleFontStyle() const { return Entry("ModuleFontStyle").ModuleFontStyle; }
void TBibleCtl::SetModuleFontStyle(quint8 value) { SetField(&TBibleControl::ModuleFontStyle, value, "ModuleFontStyle"); }

bool TBibleCtl::GetModuleReverseText() const
{
    // Answers false when nothing is selected, where most getters throw.
    return SelectionInArrays() && BibleControl[size_t(EntryPtr)].ModuleReverseText;
}
void TBibleCtl::SetModuleReverseText(bool value)
{
    SetField(&TBibleControl::ModuleReverseText, value, "ModuleReverseText");
}

qint32 TBibleCtl::GetModuleRadix() const
{
    // 50 is the default, both for a stored 0 and when nothing is selected, so callers never
    // receive 0.
    if (!SelectionInArrays() || BibleControl[size_t(EntryPtr)].ModuleRadix == 0)
        return 50;
    return BibleControl[size_t(EntryPtr)].ModuleRadix;
}
void TBibleCtl::SetModuleRadix(qint32 value) { SetField(&TBibleControl::ModuleRadix, value, "ModuleRadix"); }

bool TBibleCtl::GetModuleExtension() const { return Entry("ModuleExtension").ModuleExtension; }
void TBibleCtl::SetModuleExtension(bool value) { SetField(&TBibleControl::ModuleExtension, value, "ModuleExtension"); }

qint32 TBibleCtl::GetModuleNoteIndex() const { return Entry("ModuleNoteIndex").ModuleNoteIndex; }
void TBibleCtl::SetModuleNoteIndex(qint32 value) { SetField(&TBibleControl::ModuleNoteIndex, value, "ModuleNoteIndex"); }

bool TBibleCtl::GetModuleUserCompiled() const { return Entry("ModuleUserCompiled").ModuleUserCompiled; }
void TBibleCtl::SetModuleUserCompiled(bool value)
{
    SetField(&TBibleControl::ModuleUserCompiled, value, "ModuleUserCompiled");
}

qint32 TBibleCtl::GetModuleErrorCount() const { return Entry("ModuleErrorCount").ModuleErrorCount; }
void TBibleCtl::SetModuleErrorCount(qint32 value)
{
    SetField(&TBibleControl::ModuleErrorCount, value, "ModuleErrorCount");
}

QString TBibleCtl::GetModuleDate() const { return SI::AnsiBytesToUnicode(Entry("ModuleDate").ModuleDate); }
void TBibleCtl::SetModuleDate(const QString &value)
{
    // The date is kept as ANSI bytes and cut after the conversion, so the limit counts bytes and
    // not characters.
    SetField(&TBibleControl::ModuleDate, SI::UnicodeToAnsiBytes(value).left(ModuleDateMaxLength), "ModuleDate");
}

bool TBibleCtl::GetModuleSmartScrolling() const { return Entry("ModuleSmartScrolling").ModuleSmartScrolling; }
void TBibleCtl::SetModuleSmartScrolling(bool value)
{
    SetField(&TBibleControl::ModuleSmartScrolling, value, "ModuleSmartScrolling");
}

bool TBibleCtl::GetModuleUnicode() const { return Entry("ModuleUnicode").ModuleUnicode; }
void TBibleCtl::SetModuleUnicode(bool value) { SetField(&TBibleControl::ModuleUnicode, value, "ModuleUnicode"); }

bool TBibleCtl::GetModuleUseSpecialFont() const { return Entry("ModuleUseSpecialFont").ModuleUseSpecialFont; }
void TBibleCtl::SetModuleUseSpecialFont(bool value)
{
    SetField(&TBibleControl::ModuleUseSpecialFont, value, "ModuleModuleUseSpecialFont");
}

bool TBibleCtl::GetModuleBibleSquareBracketsAsBrackets() const
{
    const TBibleControl &entry = Entry("ModuleBibleSquareBracketsAsBrackets");
    // The stored flag counts only for the codes listed here; for every other code the answer is
    // true whatever the setter has stored.
    switch (entry.ModuleCode) {
    case mcBible:
    case mcNonStdBible:
    case mcApocrypha:
    case mcKoran:
    case mcBibleText:
    case mcNonStdBibleText:
    case mcApocryphaText:
    case mcKoranText:
        return entry.ModuleBibleSquareBracketsAsBrackets;
    default:
        return true;
    }
}
void TBibleCtl::SetModuleBibleSquareBracketsAsBrackets(bool value)
{
    SetField(&TBibleControl::ModuleBibleSquareBracketsAsBrackets, value, "ModuleBibleSquareBracketsAsBrackets");
}

QString TBibleCtl::GetModuleTitle() const { return EntryV("ModuleTitle").ModuleTitle; }
void TBibleCtl::SetModuleTitle(const QString &value) { SetText(&TBibleControlV::ModuleTitle, value, "ModuleTitle"); }

QString TBibleCtl::GetModuleStoredPath() const { return EntryV("ModulePath").ModulePath; }

QString TBibleCtl::GetModuleStoredFontName() const { return EntryV("ModuleFontName").ModuleFontName; }
void TBibleCtl::SetModuleFontName(const QString &value)
{
    SetText(&TBibleControlV::ModuleFontName, value, "ModuleFontName");
}

QString TBibleCtl::GetModuleFixedFontName() const
{
    const QString font = EntryV("ModuleFixedFontName").ModuleFixedFontName;
    // The editor font is filled in on reading and not stored, so entries without a font of their
    // own follow a later change of the option.
    return font.isEmpty() ? KyvTypes::Opt.EditorFontName : font;
}
void TBibleCtl::SetModuleFixedFontName(const QString &value)
{
    SetText(&TBibleControlV::ModuleFixedFontName, value, "ModuleFixedFontName");
}

QString TBibleCtl::GetModuleAssociatedBibleVersion() const
{
    return EntryV("ModuleAssociatedBibleVersion").ModuleAssociatedBibleVersion;
}
void TBibleCtl::SetModuleAssociatedBibleVersion(const QString &value)
{
    SetText(&TBibleControlV::ModuleAssociatedBibleVersion, value, "ModuleAssociatedBibleVersion");
}

QString TBibleCtl::GetModuleAuthor() const { return EntryV("ModuleAuthor").ModuleAuthor; }
void TBibleCtl::SetModuleAuthor(const QString &value) { SetText(&TBibleControlV::ModuleAuthor, value, "ModuleAuthor"); }

QString TBibleCtl::GetModuleCategories() const { return EntryV("ModuleCategories").ModuleCategories; }
void TBibleCtl::SetModuleCategories(const QString &value)
{
    SetText(&TBibleControlV::ModuleCategories, value, "ModuleCategories");
}

TNoteType TBibleCtl::GetModuleNoteType() const
{
    CheckGetter("ModuleNoteType");
    return LocalControl[size_t(EntryPtr)].ModuleNoteType;
}

TNotePtr TBibleCtl::GetModuleNotePtr() const
{
    CheckGetter("ModuleNotePtr");
    return LocalControl[size_t(EntryPtr)].ModuleNotePtr;
}

bool TBibleCtl::GetModuleSelected() const
{
    CheckGetter("ModuleSelected");
    return LocalControl[size_t(EntryPtr)].Selected;
}

// Sets the domain flag along with the selection, overwriting what SetModuleSelectedDomain stored
// before. Neither setter raises ChangeFlg.
void TBibleCtl::SetModuleSelected(bool value)
{
    RangeCheck(QStringLiteral("ModuleSelected"));
    LocalControl[size_t(EntryPtr)].Selected = value;
    LocalControl[size_t(EntryPtr)].SelectedDomain = value;
}

bool TBibleCtl::GetModuleSelectedDomain() const
{
    CheckGetter("ModuleSelectedDomain");
    return LocalControl[size_t(EntryPtr)].SelectedDomain;
}

void TBibleCtl::SetModuleSelectedDomain(bool value)
{
    RangeCheck(QStringLiteral("ModuleSelectedDomain"));
    LocalControl[size_t(EntryPtr)].SelectedDomain = value;
}

// The alias is not a stored field: it is the last part of the module path without its extension.
// "lib/notes/abc.def" gives "abc", a path without a slash is used whole, and "*" gives an empty
// alias.
QString TBibleCtl::GetModuleAlias() const
{
    const QString path = EntryV("ModuleAlias").ModulePath;
    if (path == QLatin1String("*"))
        return QString();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, so ".abc" stays whole; with several dots only the
    // last part is cut off.
    return dot > 0 ? name.left(dot) : name;
}

// Makes the selected entry findable under alias by adding an index line; nothing is written to the
// entry itself. Without a selection, or with an alias IsValidAlias refuses, nothing happens.
void TBibleCtl::SetModuleAlias(const QString &alias)
{
    const TModuleHandle selected = EntryPtr;
    if (!SelectionInArrays() || !IsValidAlias(BibleControlV[size_t(EntryPtr)].ModuleAbr, alias))
        return;
    RangeCheck(QStringLiteral("ModuleAlias"));
    // A name that already leads to a module is left with that module. A miss provides the
    // insertion hint for the next line.
    if (!FindModule(alias)) {
        InitialFastIndexingModuleAbrAdd(FIndexModuleAbrs, alias, selected, ModuleIndexEntry);
        LastHitPosition = 0;
        ChangeFlg = true;
    }
    // The search above has moved the selection.
    EntryPtr = selected;
}

QString TBibleCtl::GetModuleLanguage() const { return LanguageName(GetModuleLanguageCode()); }

TMdsPtr TBibleCtl::GetModuleDatabasePtr() const
{
    CheckGetter("ModuleDatabasePtr");
    return LocalControl[size_t(EntryPtr)].ModuleDatabasePtr;
}

void TBibleCtl::SetModuleDatabasePtr(TMdsPtr mds)
{
    RangeCheck(QStringLiteral("ModuleDatabasePtr"));
    // A non-null pointer makes the entry a candidate for GetModuleOldest.
    LocalControl[size_t(EntryPtr)].ModuleDatabasePtr = mds;
}

// ---------------------------------------------------------------- default modules

int TBibleCtl::FindDefaultNoteID(TNoteType noteType, int index) const
{
    // A negative index counts as 0, the first note of the type.
    int wanted = qMax(index, 0);
    // The countdown runs only on notes of the right type. In a list GRK, HEB, GRK, asking for GRK
    // with index 1 passes the first GRK, skips HEB and returns position 2.
    for (int i = 0; i < DefaultNoteNames.size(); ++i)
        if (DefaultNoteNames.at(i).NoteType == noteType && wanted-- == 0)
            return i;
    return -1;
}

QString TBibleCtl::FindDefaultNote(TNoteType noteType, int index) const
{
    const int position = FindDefaultNoteID(noteType, index);
    return position < 0 ? QString() : DefaultNoteNames.at(position).ModuleAbr;
}

// The new note takes the place numbered index within its type and pushes the present one back;
// when there is no such place it goes to the end of the list. An empty name is ignored.
void TBibleCtl::AddDefaultNote(TNoteType noteType, int index, const QString &name)
{
    if (name.isEmpty())
        return;
    const int position = FindDefaultNoteID(noteType, index);
    const TDefaultNoteName pair{noteType, name};
    if (position < 0)
        DefaultNoteNames.append(pair);
    else
        DefaultNoteNames.insert(position, pair);
}

// The later notes of the type move up, so their index becomes one lower.
bool TBibleCtl::DeleteDefaultNote(TNoteType noteType, int index)
{
    const int position = FindDefaultNoteID(noteType, index);
    if (position < 0)
        return false;
    DefaultNoteNames.removeAt(position);
    return true;
}

TNotePtr TBibleCtl::GetModuleDefault(TNoteType noteType) const
{
    return noteType < TNoteTypeCount ? DefaultModule[noteType] : -1;
}

void TBibleCtl::SetModuleDefault(TNoteType noteType, TNotePtr notePtr)
{
    // Accepts only a row that holds an active module; otherwise the former default stays. The
    // search also selects that module, and SetModuleSelected below depends on it.
    if (!FindModuleType(noteType, notePtr))
        return;
    RangeCheck(QStringLiteral("ModuleDefault"));
    DefaultModule[noteType] = notePtr;
    SetModuleSelected(true);
}

// The number is stored even when no active module is found at that row; only the marking as
// selected depends on the lookup. A successful lookup also moves the catalogue's selection.
void TBibleCtl::SetDefaultDictionary(TNotePtr notePtr)
{
    FDefaultDictionary = notePtr;
    if (notePtr >= 0 && FindModuleType(TPC, notePtr))
        SetModuleSelected(true);
}

void TBibleCtl::SetDefaultLibrary(TNotePtr notePtr)
{
    FDefaultLibrary = notePtr;
    if (notePtr >= 0 && FindModuleType(TPC, notePtr))
        SetModuleSelected(true);
}

namespace BibleFil {

// Runs a search for the lifetime of this object and ends the access in the destructor. Without a
// catalogue or with an empty name no search is made. All lookups share the catalogue's one
// EntryPtr, so a nested lookup moves the selection of the outer one.
TModuleLookup::TModuleLookup(const QString &Abbr, TWhich Which) : catalogue_(BibleCtl)
{
    if (catalogue_ && !Abbr.isEmpty())
        found_ = Which == ActiveOnly ? catalogue_->FindActiveModule(Abbr) : catalogue_->FindModule(Abbr);
}

TModuleLookup::TModuleLookup(TNoteType NoteType, TNotePtr NotePtr) : catalogue_(BibleCtl)
{
    if (catalogue_)
        found_ = catalogue_->FindModuleType(NoteType, NotePtr);
}

TModuleLookup::~TModuleLookup()
{
    // Done whether or not the search found anything, so callers need no clean-up of their own on
    // early returns.
    if (catalogue_)
        catalogue_->EndAccess();
}

} // namespace BibleFil
