#pragma once
// The state the note checks keep between their steps (unit EditCheck).
#include "core/MsgIds.h"

#include <QString>

namespace EditCheck {

struct TCheckState {
    // Messages are shown (and the busy cursor) only in an interactive check.
    bool Interactive = true;
    bool ErrorFound = false;
    QString LastErrorMessage;
    QString LastErrorArgument;
    Msgs::TMessageId LastErrorId = Msgs::TMessageId(0);
    // Tokens are checked while on; "\-" in a line switches it off.
    bool OrphanCheck = true;
};

TCheckState &State();

} // namespace EditCheck
