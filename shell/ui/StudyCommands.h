#pragma once
// The study commands of the File, Edit, Search, View and Library menus
// (the Audio menu has a unit of its own): each opens a dialog or window, or
// forwards the command to the active text window or the note editor. A
// command run from a tool-bar button has no sender; the handlers that choose
// a dialog's mode by it tell the two apart.
class TMdiForm;

namespace StudyCommands {

// Installs the handlers into the main window's command table.
void Install(TMdiForm &Form);

} // namespace StudyCommands
