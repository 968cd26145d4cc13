#pragma once
// The main window's side of the dictionary window: its look-up fields handed
// to and from the window, the View Dictionary command, the openers that send
// an index note to the window instead of a text window, and the system
// dictionary's routines installed into the neighbouring services.
#include "search/ui/Dctnry.h"

namespace DictionaryWindows {

// The View Dictionary command: the window made on first use and shown on
// the pending look-up (or on every dictionary when none is pending).
void ViewDictionaryClick();

// The dictionary window in library form, on the library's entries; false
// (nothing shown) when the library has none.
bool ShowLibraryIndex();

void Install();

} // namespace DictionaryWindows
