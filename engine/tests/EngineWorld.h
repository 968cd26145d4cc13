#pragma once
// The engine's program-wide state as a test sets it up and takes it down: an
// empty catalogue of the test's own, fresh work areas and hooks, and the
// default Bible and program folder put back afterwards. Every test world that
// reads modules through the engine opens and closes it this way, so that a
// state added to the engine is reset in one place.
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLInit.h"
#include "engine/DLLVrsn.h"

#include <QString>

class TEngineWorld {
public:
    // Root: the test's scratch folder; the program folder goes beneath it.
    void Open(const QString &Root)
    {
        savedBible_ = KyvTypes::CurrentBibleVersion;
        KyvTypes::CurrentBibleVersion = 0;
        KyvTypes::HDPath = Root + QStringLiteral("/Program/");
        BibleFil::BibleCtl = new TBibleCtl;
        DLLCalls::ResetHooks();
        DLLVrsn::ForgetReportedModules();
        DLLInit::Initial();
        open_ = true;
    }

    void Close()
    {
        if (!open_)
            return;
        open_ = false;
        DLLCalls::ShutDownAllDatabases();
        while (DLLCalls::MdsPtrStackDepth() > 0)
            DLLCalls::MdsPtrPop();
        DLLInit::FreeWorkAreas();
        DLLVrsn::ForgetReportedModules();
        DLLCalls::ResetHooks();
        DLLCalls::ResetReps();
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = nullptr;
        KyvTypes::CurrentBibleVersion = savedBible_;
        KyvTypes::HDPath.clear();
    }

    bool IsOpen() const { return open_; }
    ~TEngineWorld() { Close(); }

private:
    bool open_ = false;
    TNotePtr savedBible_ = 0;
};
