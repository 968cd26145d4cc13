#pragma once
// The handlers of the Tools and Help menus that open the shell's own forms
// (customisation, reset, system information, about, tutorial, help topics
// and web pages) and the power-user and developer items. The main window
// installs them once its menus exist.
class TMdiForm;

namespace ToolsCommands {

void Install(TMdiForm &Frame);

} // namespace ToolsCommands
