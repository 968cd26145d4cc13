#pragma once
// Notices that belong to one item (a note, a file) rather than to a message:
// shown the first time a session meets the item, only logged after that.
// Msgs::ForgetNoticesShown (a new session; tests) forgets these too.
#include <QString>

namespace Msgs {

// True the first time Key is asked in a session.
bool FirstTimeThisSession(const QString &Key);

} // namespace Msgs
