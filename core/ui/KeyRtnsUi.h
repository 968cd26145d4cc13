#pragma once
// The combo-box side of the input histories.
#include "core/KeyRtns.h"

class QComboBox;

namespace KeyRtns {

// The box's list becomes the history and its text the newest entry (when
// there is one); with FireChange the box announces the changed text to its
// change handlers.
void KeyLoadComboBox(QComboBox *combo, TKeyType kind, bool fireChange);

} // namespace KeyRtns
