#pragma once
// The notes folder's widget services: the notes editor reached by the other
// windows (opening, questions, the clipboard target, the main window's close
// and the customise dialog's font and colour) and the File and Edit menu
// commands it owns.
namespace Notes {

void InstallUiServices();

} // namespace Notes
