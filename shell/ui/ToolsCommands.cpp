#include "shell/ui/ToolsCommands.h"

#include "core/KyvTypes.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Customise.h"
#include "shell/ui/Quorvel.h"

namespace ToolsCommands {

void Install(TMdiForm &Frame)
{
    using ShellCommands::Handler;
    Handler(miToolsCustomise).Set([&Frame](QObject *) {
        auto *dialog = new TCustomise(Frame, &Frame);
        TCustomise::ShowModal()(dialog);
    });
}

} // namespace ToolsCommands
