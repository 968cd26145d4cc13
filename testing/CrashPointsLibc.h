#pragma once
// The count of the crash-point harness at the C library's boundary
// (CrashPointsLibc.cpp): every rename, link, unlink, rmdir and remove that
// this process makes through any API, every cut of a file with bytes in it
// where it lies (an open with O_TRUNC, truncate: counted after the cut), and
// the steps the file layer adds (Step: its write calls).

namespace KyvTest::Libc {

// From here on each such call is one step; the call that would be step
// KillAt (0: none) kills the process (SIGKILL) before it runs.
void Arm(int killAt);
void Disarm();
// The steps since Arm.
int Counted();
// One more step (once armed): the harness's hook of the file layer counts
// each write call with it. Call and Path name it for KYV_CRASH_TRACE.
void Step(const char *call, const char *path);

// The C library's flags this unit reads, set from <fcntl.h> in
// CrashPoints.cpp (the unit of the calls cannot include it).
extern const int kOpenAccessMode;
extern const int kOpenWriteOnly;
extern const int kOpenCreate;
extern const int kOpenTruncate;
extern const int kOpenTmpFile;
extern const int kAtCurrentFolder;

} // namespace KyvTest::Libc
