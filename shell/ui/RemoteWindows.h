#pragma once
// What remote requests do to the windows: report the verse of the first
// passage window, move a passage window to a verse, step aside (every text
// window closed, the program minimised) while another program serves itself
// from it, and close the program when the last client says goodbye.
class TMdiForm;

namespace RemoteWindows {

// Hands the request interpreter the main window's routines and state.
void Install(TMdiForm &Form);
// The interpreter forgets the window (it is being destroyed).
void Uninstall();

} // namespace RemoteWindows
