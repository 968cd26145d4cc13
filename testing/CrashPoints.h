#pragma once
// The crash-point harness: an operation that changes several files runs in a
// child process, which is killed (SIGKILL, as kill -9) at its N-th rename,
// write or remove, counted by the fault hook of the file layer
// (platform/FileFaults.h); then recovery runs (what the next open or start
// does) and the case checks that every target is wholly old or wholly new and
// that nothing the operation made beside its targets is left. N goes from 1 up
// to the operation's last step (the first run that ends by itself).
#include <QString>
#include <functional>

namespace KyvTest {

struct TCrashCase {
    QString Name;
    // In this process, before every run: the old state on disk.
    std::function<void()> Prepare;
    // In the child: the operation (it may throw; the child ends either way).
    std::function<void()> Run;
    // In this process, after the child ended: the next open or start.
    std::function<void()> Recover;
    // In this process, after recovery. Killed: the child died at step N
    // (false: it ran to its end). Assertions go through gtest.
    std::function<void(int step, bool killed)> Check;
};

struct TCrashResult {
    int Steps = 0;          // counted calls of a whole run
    bool Finished = false;  // a run ended by itself within the limit
};

// Runs the case once for every step (at most Limit runs).
TCrashResult RunAtEveryCrashPoint(const TCrashCase &crashCase, int limit = 5000);

// A name that an interrupted operation may leave: a temporary file or kept
// copy ("<name>-<pid>-<n>.$$$", hidden or not) or a journal (".Jnl").
bool IsCrashLeftover(const QString &path);

// In a child process: ends it at the N-th counted call of the file layer (a
// write call, a move or rename, a removal of a file or folder). 0: counts only.
void KillAtStep(int n);
// The calls counted so far in this process since KillAtStep.
int CountedSteps();

} // namespace KyvTest
