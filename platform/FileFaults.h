#pragma once
// Fault injection for the file API (platform/FileApi.h), and the clock of its
// retries. A test installs a hook to make chosen calls fail the way another
// process or a flaky disk would make them fail on the system the program was
// written for: a file held open by a synchronisation service (sharing
// violation), a denied access, a write that stops halfway. The retry loops of
// the file layer wait through RetrySleep, which tests replace so that 100
// retries cost no time and can be counted.
#include <QString>
#include <functional>

namespace Platform::FileFaults {

enum class Op {
    Open,        // any open of a file
    Read,        // one read call on an open file
    Write,       // one write call on an open file
    Delete,
    Move,        // rename or move
    SetAttributes,
    SetTime,
    MakeFolder,  // creating a folder
    RemoveFolder,
};

// Returns the system error code that the call should fail with, or 0 to let
// it run. The hook may also end the process (a crash in the middle of a save).
using Hook = std::function<int(Op op, const QString &path)>;

void SetHook(Hook hook);      // an empty hook removes it
int Inject(Op op, const QString &path);

// Waits Ms milliseconds between two attempts of a retry loop.
using Sleeper = std::function<void(int ms)>;
void SetRetrySleep(Sleeper sleeper);   // an empty one restores the real sleep
void RetrySleep(int ms);

// Restores the defaults for the scope of a test.
class Scope {
public:
    Scope() = default;
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
    ~Scope();
};

} // namespace Platform::FileFaults
