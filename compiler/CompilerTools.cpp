/*
 * Ties tool actions to their routines: each builder is a lambda the runner calls by action. A
 * false result from the message-file or transfer routine becomes the runner's CriticalError; the
 * configuration summary reports nothing back. The engine hooks, dialog hooks and custom tool's
 * builder are installed in the same call.
 */
#include "compiler/CompilerTools.h"

#include "compiler/BMCDSum.h"
#include "compiler/BMCKMsgs.h"
#include "compiler/BMMkVr.h"
#include "compiler/CompileModule.h"
#include "compiler/ConversionTools.h"
#include "compiler/InternetTransfer.h"
#include "compiler/SysToolActions.h"

namespace CompilerTools {

void InstallBuilders()
{
    SysTool::RegisterBuilder(TProgram::pgCreateConfigurationSummary,
                             [](TSystemTools &) { BMCDSum::CreateConfigurationSummary(); });
    SysTool::RegisterBuilder(TProgram::pgPrepareUnicodeMessageFile, [](TSystemTools &t) {
        if (!BMCKMsgs::PrepareUnicodeMessageFile())
            t.CriticalError = true;
    });
    SysTool::RegisterBuilder(TProgram::pgVirusProofFile, [](TSystemTools &t) {
        if (!InternetTransfer::InternetTransferRtn())
            t.CriticalError = true;
    });
    BMMkVr::InstallEngineHooks();
    CompileModule::InstallHooks();
    ConversionTools::InstallBuilders();
}

} // namespace CompilerTools
