#pragma once
// The reader's clipboard service on the system clipboard (Qt's; the
// offscreen platform keeps one inside the process).
#include "lite/data/core/ClipBoard.h"

namespace SystemClipboard {

// Makes ClipBoard.Intialize take the system clipboard.
void Install();

} // namespace SystemClipboard
