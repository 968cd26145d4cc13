/*
 * Keeps one module current for the engine: selects and opens it through the catalogue, saves and
 * restores it on a stack, and starts, times and ends the engine around it. SetMdsPtr, the stack
 * and the shutdown share the global DLLVrsn::MdsPtr, whose Kyv fields say which module and options
 * are in force. A catalogue lookup leaves a selection that the following getters read, so each
 * lookup here is closed with EndAccess once its answers are taken. Pushes and pops must pair, and
 * a record about to be freed must go through RecordDestroyed so that no saved entry dangles.
 */
#include "engine/DLLCalls.h"

#include "core/HookGroup.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "engine/BibleDatServices.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLHT.h"
#include "engine/HebrewVerseMapping.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"

#include <QDateTime>
#include <QList>

namespace DLLCalls {

namespace {

// One saved selection. The module's address is kept too, so that a module
// closed while the entry waited can be opened again when it is popped.
struct TMdsPtrStack {
    TMdsPtr MdsPtr = nullptr;
    TDataBaseOptions Options;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    // Tells a record freed while the entry waited from an entry pushed when no module was current;
    // MdsPtr is null in both cases.
    bool Closed = false;
};

QList<TMdsPtrStack> &Stack()
{
    static QList<TMdsPtrStack> stack;
    return stack;
}

// Negative means no reading yet, so the first ElapsedTime without KyvInit yields 0.
qint64 LastTick = -1;


TBibleCtl &Catalogue()
{
    if (!BibleFil::BibleCtl)
        IOLib::Signal(QStringLiteral("DllCalls:SetMdsPtr - the module catalogue does not exist"));
    return *BibleFil::BibleCtl;
}

QString AbbreviationOf(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl &catalogue = Catalogue();
    QString abbreviation;
    if (catalogue.FindModuleType(noteType, notePtr))
        abbreviation = catalogue.GetModuleAbr();
    catalogue.EndAccess();
    return abbreviation;
}

// A failure the caller cannot go on from. The module is left where it is:
// nothing is deleted, it is only unavailable.
[[noreturn]] void FailHard(int errorNumber, qint64 number, TNoteType noteType, TNotePtr notePtr)
{
    // Looked up before the signal, since control does not come back from it.
    const QString abbreviation = AbbreviationOf(noteType, notePtr);
    IOLib::Signal(QStringLiteral("DllCalls:SetMdsPtr - Error (%1):").arg(errorNumber) + QString::number(number) +
                  QStringLiteral(" NoteType=") + Services::ShellQueries.NoteTypeToStr(noteType) +
                  QStringLiteral(" NotePtr=") + QString::number(notePtr) + QStringLiteral(" <") + abbreviation +
                  QLatin1Char('>'));
}

// Selects the module in the catalogue and opens it; 0 or the failure code.
int OpenSelected(TNoteType &noteType, TNotePtr &notePtr)
{
    TBibleCtl &catalogue = Catalogue();
    if (!catalogue.FindModuleType(noteType, notePtr))
        return 10;
    // A dbText module is not opened itself: the current Bible version is opened in its place. Both
    // parameters are references, so the caller learns which module was really opened.
    if (catalogue.GetModuleDBCode() == dbText) {
        noteType = VSN;
        notePtr = KyvTypes::CurrentBibleVersion;
        if (!catalogue.FindModuleType(noteType, notePtr))
            return 10;
    }
    return DLLVrsn::KYVOpen(noteType, notePtr, catalogue.GetModuleHandle());
}

} // namespace

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
namespace {
const Services::THookGroup HooksGroup([] { Hooks(); });
}

void ResetHooks() { Hooks().TickCount.Reset(); }

qint64 SystemTickCount() { return QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFF; }

// Tries the cheap cases first: no module named (ntUndefined, -1) keeps the current one, and naming
// the current one again needs no catalogue access. Otherwise the module is opened, checked against
// the catalogue and only then given its identity and options.
bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, TDataBaseOptions options, int callSite)
{
    // A reference to the global, so the checks after OpenSelected see the record that opening made
    // current.
    TMdsPtr &current = DLLVrsn::MdsPtr;
    if (noteType == ntUndefined && notePtr == -1) {
        if (!current)
            FailHard(1, callSite, noteType, notePtr);
        current->Kyv.Options = options;
        return true;
    }
    if (current && current->Kyv.NoteType == noteType && current->Kyv.NotePtr == notePtr) {
        current->Kyv.Options = options;
        ++current->Mdsct;
        return true;
    }
    // Copies, because opening may substitute another module while error texts must still name the
    // one asked for.
    TNoteType openedType = noteType;
    TNotePtr openedPtr = notePtr;
    const int code = OpenSelected(openedType, openedPtr);
    TBibleCtl &catalogue = Catalogue();
    if (code != 0) {
        catalogue.EndAccess();
        if (callSite > 0)
            FailHard(3, qint64(code) * 1000 + callSite, noteType, notePtr);
        return false;
    }
    if (!current) {
        catalogue.EndAccess();
        FailHard(1, callSite, noteType, notePtr);
    }
    // The catalogue must hold the very record that is now current; otherwise the fields below
    // would be written into another module's record.
    const bool holds = catalogue.FindModuleType(openedType, openedPtr) && catalogue.GetModuleDatabasePtr() == current;
    catalogue.EndAccess();
    if (!holds)
        FailHard(2, callSite, noteType, notePtr);
    current->Kyv.NotePtr = openedPtr;
    current->Kyv.NoteType = openedType;
    current->Kyv.Options = options;
    return true;
}

TMdsPtr MdsPtrPush()
{
    const TMdsPtr current = DLLVrsn::MdsPtr;
    TMdsPtrStack entry;
    entry.MdsPtr = current;
    if (current) {
        entry.Options = current->Kyv.Options;
        entry.NoteType = current->Kyv.NoteType;
        entry.NotePtr = current->Kyv.NotePtr;
    }
    Stack().append(entry);
    return current;
}

TMdsPtr MdsPtrPop()
{
    if (Stack().isEmpty())
        IOLib::Signal(QStringLiteral("DllCalls:MdsPtrPop - Stack Empty"));
    const TMdsPtrStack entry = Stack().takeLast();
    if (entry.Closed) {
        // Cleared first, so that SetMdsPtr cannot take its shortcut on whichever module is current
        // now and has to go through the catalogue.
        DLLVrsn::MdsPtr = nullptr;
        if (entry.NoteType != ntUndefined && SetMdsPtr(entry.NoteType, entry.NotePtr, entry.Options, 0))
            return DLLVrsn::MdsPtr;
        DLLVrsn::MdsPtr = nullptr;
        return nullptr;
    }
    DLLVrsn::MdsPtr = entry.MdsPtr;
    // The record is shared, so work done since the push may have changed its options even if the
    // module stayed the same.
    if (entry.MdsPtr)
        entry.MdsPtr->Kyv.Options = entry.Options;
    return entry.MdsPtr;
}

TSavedModule::~TSavedModule()
{
    // An exception leaving a destructor would end the program.
    try {
        MdsPtrPop();
    } catch (...) {
        // The stack was emptied under us (engine end); nothing to put back.
    }
}

int MdsPtrStackDepth() { return int(Stack().size()); }

void RecordDestroyed(TMdsPtr record)
{
    // Goes through the whole stack, as nested pushes can save the same record more than once. Type
    // and number stay in the entry for MdsPtrPop to reopen by.
    for (TMdsPtrStack &entry : Stack())
        if (entry.MdsPtr == record && record) {
            entry.MdsPtr = nullptr;
            entry.Closed = true;
        }
}

bool SmartScrollingFlag(TNoteType noteType, TNotePtr notePtr)
{
    if (noteType == ntUndefined && notePtr == -1) {
        const TMdsPtr current = DLLVrsn::MdsPtr;
        if (!current)
            return false;
        noteType = current->Kyv.NoteType;
        notePtr = current->Kyv.NotePtr;
    }
    if (!BibleFil::BibleCtl)
        return false;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool flag = catalogue.FindModuleType(noteType, notePtr) && catalogue.GetModuleSmartScrolling();
    catalogue.EndAccess();
    return flag;
}

int KyvInit()
{
    LastTick = Hooks().TickCount();
    DLLInit::ParaMInt();
    DLLInit::Search.listptr = DLLInit::ListArea.get();
    DLLInit::Search.range = {1, 0x7FFFFFFF};
    DLLInit::Search.search_word.clear();
    DLLInit::CurrentRef.book = 0;
    DLLInit::CurrentRef.chapter = 1;
    DLLInit::CurrentRef.verse = 1;
    if (!BibleFil::BibleCtl)
        return 301;
    const bool hasBible = BibleFil::BibleCtl->FindModuleType(VSN, 0);
    BibleFil::BibleCtl->EndAccess();
    return hasBible ? 0 : 301;
}

void KyvEnd()
{
    ShutDownAllDatabases();
    DLLInit::FreeWorkAreas();
    DLLNotes::ResetBuffer();
    Stack().clear();
}

void ShutDownAllDatabases()
{
    if (BibleFil::BibleCtl) {
        for (;;) {
            const TModuleHandle oldest = BibleFil::BibleCtl->GetModuleOldest();
            // The loop relies on KyvCls retiring the handle it is given; otherwise the same oldest
            // one would come back.
            if (oldest < 0 || !DLLVrsn::MDSGet(oldest))
                break;
            DLLVrsn::KyvCls(oldest);
        }
    }
    // Records outside the catalogue (the start-up record, a build slot) go too.
    DLLVrsn::DestroyAllRecords();
    DLLNotes::NoteTextFlushNoteBuffer();
    DLLNotes::FreeNoteCache();
    DLLNotes::FreeNoteMaps();
    DLLNotes::NoteCls();
}

qint32 ElapsedTime()
{
    const qint64 now = Hooks().TickCount();
    const qint64 previous = LastTick < 0 ? now : LastTick;
    // Stored before the range check, so after a wrap (say 4294967290 to 5, answered with 0) the
    // next call measures from 5.
    LastTick = now;
    const qint64 difference = now - previous;
    if (difference < 0 || difference > 0x7FFFFFFF)
        return 0;
    return qint32(difference);
}

void InstallServiceHooks()
{
    Hooks().TickCount.Set(&SystemTickCount);
    Services::DLLCalls.ElapsedTime.Set([] { ElapsedTime(); });
    Services::DLLCalls.KyvEnd.Set([] { KyvEnd(); });
    Services::DLLInit.InitialDLLInit.Set([] { DLLInit::InitialDLLInit(); });
    BibleDatServices::InstallHooks();
    DLLHT::InstallReferenceHooks();
    Common::InstallModuleQueryHooks();
}

} // namespace DLLCalls
