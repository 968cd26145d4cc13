#pragma once
// The runner's action table: titles, batch command words, who may run an
// action, which checks come before it, and the builder each one starts.
#include "compiler/ToolTypes.h"

#include <QString>
#include <functional>

class TSystemTools;

namespace SysTool {

struct TProgramInfo {
    const char *title;
    const char *batchName;
    bool developerOnly;     // becomes pgDoNothing unless in developer mode
    bool checksSpace;       // free working and destination space required
    bool questionsDestination;   // a missing destination folder is not accepted
};

const TProgramInfo &ProgramInfo(TProgram action);
QString ProgramTitle(TProgram action);
QString BatchName(TProgram action);
// The action of a batch command word (exact, letter case included).
bool FindBatchCommand(const QString &word, TProgram &action);

// A builder started by the dispatch. Builders of other subsystems register
// themselves; an action without one reports that it is not available.
using TBuilder = std::function<void(TSystemTools &)>;
void RegisterBuilder(TProgram action, TBuilder builder);
void ResetBuilders();
bool HasBuilder(TProgram action);

// Runs one action on the runner as the dispatch table says.
void Dispatch(TSystemTools &runner, TProgram action);

} // namespace SysTool
