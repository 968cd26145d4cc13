#pragma once
// Start-up ends with a passage window: the desktop's windows when it
// restored any; otherwise a passage window of the default Bible (the King
// James Bible when the catalogue has it) at Genesis 1:1. The environment
// variable KYV_OPEN_PASSAGE ("Joh 3:16") overrides both for automatic runs:
// its passage opens after the desktop has loaded (in a passage window of the
// desktop when there is one); a reference that does not resolve is logged
// and Genesis 1:1 opens. KYV_PASSAGE_PICTURE, when set,
// names a PNG file that receives a picture of the window once it is painted;
// KYV_SCREEN_PICTURE one that receives a picture of the whole screen. A
// moment after that first paint, the memory the start freed goes back to
// the system.
namespace StartPassage {

// Opens the window once the main window has finished its first showing
// (asks again a little later until then).
void OpenWhenShown();

} // namespace StartPassage
