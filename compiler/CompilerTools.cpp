#include "compiler/CompilerTools.h"

#include "compiler/InternetTransfer.h"
#include "compiler/SysToolActions.h"

namespace CompilerTools {

void InstallBuilders()
{
    SysTool::RegisterBuilder(TProgram::pgVirusProofFile, [](TSystemTools &) { InternetTransfer::InternetTransferRtn(); });
}

} // namespace CompilerTools
