/*
 * Runs the start and end routines of the reader's units from two tables of names and functions.
 * RunSteps walks a table from top to bottom, and the order queries read the same tables, so they
 * cannot drift from what is run. Both sequences write to one shared log, which grows until
 * ClearSequenceLog empties it.
 */
#include "lite/ui/main/Initial.h"

#include "lite/data/core/ClipBoard.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/StandIns.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/Format.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/PaintDictionary.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/History.h"

#include <functional>

namespace Initial {

namespace {

// The name goes into the log and the order lists exactly as spelled in the tables, so changing one
// changes what SequenceLog and the order queries return.
struct TStep {
    const char *name;
    std::function<void()> run; // empty: a unit not built yet (a recorded stand-in)
};

// Created at the first call, so no list is built while the program loads.
QStringList &Log()
{
    static QStringList log;
    return log;
}

// A row's place is its place in the sequence: a unit that needs another one started must stand
// below it.
const std::vector<TStep> &StartSteps()
{
    static const std::vector<TStep> steps = {
        {"IOLib.Initialize", &IOLib::Initialize},
        {"DBGlobal.InitializeGlobal", &DBGlobal::InitializeGlobal},
        {"Global.InitializeGlobal", &Global::InitializeGlobal},
        {"Debug.Initialize", &Debug::Initialize},
        {"ClipBoard.Intialize", &ClipBoard::Intialize},
        {"DB.initialize", &DB::Initialize},
        {"Fonts.Initialize", &Fonts::Initialize},
        {"Form_Library.Initialize", &Form_Library::Initialize},
        {"Form_Main.Initialize", &Form_Main::Initialize},
        {"Format.Initialize", &Format::Initialize},
        {"Forms_Modal.Initialize", &Forms_Modal::Initialize},
        {"History.Initialize", &History::Initialize},
        {"Paint.Initialize", &Paint::Initialize},
        {"PaintDictionary.initialize", &PaintDictionary::Initialize},
    };
    return steps;
}

// Not the start order reversed: DB comes first here but sixth at the start. Debug ends last, after
// all the other end routines. Some units, such as IOLib and Paint, have a start routine only, and
// SysMessages has only an end.
const std::vector<TStep> &EndSteps()
{
    static const std::vector<TStep> steps = {
        {"DB.Finalize", &DB::Finalize},
        {"Fonts.Finalize", &Fonts::Finalize},
        {"Form_Library.Finalize", &Form_Library::Finalize},
        {"Form_Main.Finialize", &Form_Main::Finialize},
        {"Format.Finalize", &Format::Finalize},
        {"Forms_Modal.Finalize", &Forms_Modal::Finalize},
        {"History.HistoryFinalize", &History::HistoryFinalize},
        {"PaintDictionary.Finalize", &PaintDictionary::Finalize},
        {"SysMessages.SysMessagesFinalize", &SysMessages::SysMessagesFinalize},
        {"Debug.Finalize", &Debug::Finalize},
    };
    return steps;
}

void RunSteps(const std::vector<TStep> &steps)
{
    for (const TStep &step : steps) {
        // Logged before the call, so if a routine throws, its name is the last entry and the steps
        // after it do not run.
        Log() << QLatin1String(step.name);
        if (step.run)
            step.run();
        else
            StandIns::Record(QLatin1String(step.name));
    }
}

// Lists the names without running anything or touching the log.
QStringList Names(const std::vector<TStep> &steps)
{
    QStringList names;
    for (const TStep &step : steps)
        names << QLatin1String(step.name);
    return names;
}

} // namespace

void InitializeUnits()
{
    Global::TRoutine trace("Initial.InitializeUnits");
    RunSteps(StartSteps());
}

void FinalizeUnits()
{
    Global::TRoutine trace("Initial.FinalizeUnits");
    RunSteps(EndSteps());
}

// Gives a reference to the live log, so a caller who wants to keep a state across another run or a
// clear must copy it.
const QStringList &SequenceLog() { return Log(); }
void ClearSequenceLog() { Log().clear(); }
QStringList InitializeOrder() { return Names(StartSteps()); }
QStringList FinalizeOrder() { return Names(EndSteps()); }

} // namespace Initial
