// The C library's file calls, as the crash-point harness sees them: this
// unit defines rename, renameat, renameat2, link, linkat, unlink, unlinkat,
// rmdir and remove in the test program itself, so every caller in the
// process reaches them here first (the program's own file layer, Qt's QFile
// and QDir, the C++ library, any other shared library), and each passes the
// call on to the C library's own. Once a child arms the count (KillAtStep),
// each of them is one step and the child is killed before its N-th step
// runs, as strace's "inject=SYSCALL:signal=KILL" would kill it.
//
// A file that exists with bytes in it and is cut short where it lies (an
// open for writing with O_TRUNC, creat, fopen "w", truncate or ftruncate to
// fewer bytes: open, open64, openat, openat64, their _2 forms, creat,
// creat64, fopen, fopen64, truncate, truncate64, ftruncate, ftruncate64) is
// one step as well, and the kill at it comes just after the cut: the file is
// then empty, as a kill or a full disk leaves a file that a writer rewrites in
// place, and the row over it fails. A file made new loses nothing and counts
// nothing.
//
// This unit declares the functions itself: the system headers that declare
// them carry exception specifications a C++ definition would have to repeat
// (and <fcntl.h> may define open itself for a checked build); the flags are
// checked against <fcntl.h> in CrashPoints.cpp.
#include "testing/CrashPointsLibc.h"

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>

// <cstdio> would declare rename and remove.
extern "C" int dprintf(int fd, const char *format, ...);
struct _IO_FILE;

namespace KyvTest::Libc {

namespace {

std::atomic<bool> g_armed{false};
std::atomic<int> g_counted{0};
std::atomic<int> g_killAt{0};

} // namespace

void Step(const char *call, const char *path)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return;
    const int step = g_counted.fetch_add(1) + 1;
    // KYV_CRASH_TRACE=1 lists the steps of a run on stderr.
    static const bool trace = ::getenv("KYV_CRASH_TRACE") != nullptr;
    if (trace)
        ::dprintf(2, "crash step %d: %s %s\n", step, call, path ? path : "");
    if (step == g_killAt.load())
        std::raise(SIGKILL);
}

namespace {

template <typename F>
F Real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool Armed() { return g_armed.load(std::memory_order_relaxed); }

bool WritesAndTruncates(int flags) { return (flags & kOpenTruncate) != 0 && (flags & kOpenAccessMode) != 0; }

bool HasBytes(const struct stat &info) { return S_ISREG(info.st_mode) && info.st_size > 0; }

// True when Path (relative to the folder Dir, kAtCurrentFolder: the current
// one) names a regular file with bytes in it.
bool FileWithBytes(int dir, const char *path)
{
    struct stat info = {};
    return path && ::fstatat(dir, path, &info, 0) == 0 && HasBytes(info);
}

// Whether an open cuts a file with bytes in it short; asked only while armed.
bool CutsAFileShort(int dir, const char *path, int flags)
{
    return Armed() && WritesAndTruncates(flags) && FileWithBytes(dir, path);
}

bool CutsShort(const char *path, off_t length)
{
    struct stat info = {};
    return Armed() && path && ::stat(path, &info) == 0 && HasBytes(info) && length < info.st_size;
}

bool CutsShort(int fd, off_t length)
{
    struct stat info = {};
    return Armed() && ::fstat(fd, &info) == 0 && HasBytes(info) && length < info.st_size;
}

bool FopenTruncates(const char *mode) { return mode && std::strchr(mode, 'w') != nullptr; }

// The C library's own rule for an open that carries a mode.
bool NeedsMode(int flags) { return (flags & kOpenCreate) != 0 || (flags & kOpenTmpFile) == kOpenTmpFile; }

// Runs the call, then counts it when it cut a file short: a kill at its step
// comes after the cut.
template <typename F, typename... A>
auto CutThenStep(bool cuts, const char *call, const char *path, F real, A... arguments)
{
    const auto result = real(arguments...);
    if (cuts)
        Step(call, path);
    return result;
}

} // namespace

void Arm(int killAt)
{
    g_counted = 0;
    g_killAt = killAt;
    g_armed = true;
}

void Disarm() { g_armed = false; }

int Counted() { return g_counted.load(); }

} // namespace KyvTest::Libc

using KyvTest::Libc::Real;
using KyvTest::Libc::CutThenStep;
using KyvTest::Libc::CutsAFileShort;
using KyvTest::Libc::CutsShort;
using KyvTest::Libc::FopenTruncates;
using KyvTest::Libc::Armed;
using KyvTest::Libc::FileWithBytes;
using KyvTest::Libc::NeedsMode;
using KyvTest::Libc::kAtCurrentFolder;
using KyvTest::Libc::kOpenTruncate;
using KyvTest::Libc::kOpenWriteOnly;
using KyvTest::Libc::Step;

extern "C" {

int rename(const char *from, const char *to)
{
    static const auto real = Real<int (*)(const char *, const char *)>("rename");
    Step("rename", from);
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto real = Real<int (*)(int, const char *, int, const char *)>("renameat");
    Step("renameat", from);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static const auto real = Real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    Step("renameat2", from);
    return real(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to)
{
    static const auto real = Real<int (*)(const char *, const char *)>("link");
    Step("link", from);
    return real(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto real = Real<int (*)(int, const char *, int, const char *, int)>("linkat");
    Step("linkat", from);
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char *path)
{
    static const auto real = Real<int (*)(const char *)>("unlink");
    Step("unlink", path);
    return real(path);
}

int unlinkat(int dir, const char *path, int flags)
{
    static const auto real = Real<int (*)(int, const char *, int)>("unlinkat");
    Step("unlinkat", path);
    return real(dir, path, flags);
}

int rmdir(const char *path)
{
    static const auto real = Real<int (*)(const char *)>("rmdir");
    Step("rmdir", path);
    return real(path);
}

int remove(const char *path)
{
    static const auto real = Real<int (*)(const char *)>("remove");
    Step("remove", path);
    return real(path);
}

// ---- the cuts

#define KYV_INTERPOSE_OPEN(NAME)                                                                                       \
    int NAME(const char *path, int flags, ...)                                                                         \
    {                                                                                                                  \
        static const auto real = Real<int (*)(const char *, int, ...)>(#NAME);                                         \
        int mode = 0;                                                                                                  \
        if (NeedsMode(flags)) {                                                                                        \
            va_list arguments;                                                                                         \
            va_start(arguments, flags);                                                                                \
            mode = va_arg(arguments, int);                                                                             \
            va_end(arguments);                                                                                         \
        }                                                                                                              \
        const bool cuts = CutsAFileShort(kAtCurrentFolder, path, flags);                                               \
        return CutThenStep(cuts, #NAME, path, real, path, flags, mode);                                                \
    }
#define KYV_INTERPOSE_OPENAT(NAME)                                                                                     \
    int NAME(int dir, const char *path, int flags, ...)                                                                \
    {                                                                                                                  \
        static const auto real = Real<int (*)(int, const char *, int, ...)>(#NAME);                                    \
        int mode = 0;                                                                                                  \
        if (NeedsMode(flags)) {                                                                                        \
            va_list arguments;                                                                                         \
            va_start(arguments, flags);                                                                                \
            mode = va_arg(arguments, int);                                                                             \
            va_end(arguments);                                                                                         \
        }                                                                                                              \
        const bool cuts = CutsAFileShort(dir, path, flags);                                                            \
        return CutThenStep(cuts, #NAME, path, real, dir, path, flags, mode);                                           \
    }

KYV_INTERPOSE_OPEN(open)
KYV_INTERPOSE_OPEN(open64)
KYV_INTERPOSE_OPENAT(openat)
KYV_INTERPOSE_OPENAT(openat64)

// The checked forms a build with _FORTIFY_SOURCE calls.
int __open_2(const char *path, int flags)
{
    static const auto real = Real<int (*)(const char *, int)>("__open_2");
    const bool cuts = CutsAFileShort(kAtCurrentFolder, path, flags);
    return CutThenStep(cuts, "__open_2", path, real, path, flags);
}

int __open64_2(const char *path, int flags)
{
    static const auto real = Real<int (*)(const char *, int)>("__open64_2");
    const bool cuts = CutsAFileShort(kAtCurrentFolder, path, flags);
    return CutThenStep(cuts, "__open64_2", path, real, path, flags);
}

int __openat_2(int dir, const char *path, int flags)
{
    static const auto real = Real<int (*)(int, const char *, int)>("__openat_2");
    const bool cuts = CutsAFileShort(dir, path, flags);
    return CutThenStep(cuts, "__openat_2", path, real, dir, path, flags);
}

int __openat64_2(int dir, const char *path, int flags)
{
    static const auto real = Real<int (*)(int, const char *, int)>("__openat64_2");
    const bool cuts = CutsAFileShort(dir, path, flags);
    return CutThenStep(cuts, "__openat64_2", path, real, dir, path, flags);
}

int creat(const char *path, mode_t mode)
{
    static const auto real = Real<int (*)(const char *, mode_t)>("creat");
    const bool cuts = CutsAFileShort(kAtCurrentFolder, path,
                                                    kOpenTruncate | kOpenWriteOnly);
    return CutThenStep(cuts, "creat", path, real, path, mode);
}

int creat64(const char *path, mode_t mode)
{
    static const auto real = Real<int (*)(const char *, mode_t)>("creat64");
    const bool cuts = CutsAFileShort(kAtCurrentFolder, path,
                                                    kOpenTruncate | kOpenWriteOnly);
    return CutThenStep(cuts, "creat64", path, real, path, mode);
}

_IO_FILE *fopen(const char *path, const char *mode)
{
    static const auto real = Real<_IO_FILE *(*)(const char *, const char *)>("fopen");
    const bool cuts = FopenTruncates(mode) && Armed() &&
                      FileWithBytes(kAtCurrentFolder, path);
    return CutThenStep(cuts, "fopen", path, real, path, mode);
}

_IO_FILE *fopen64(const char *path, const char *mode)
{
    static const auto real = Real<_IO_FILE *(*)(const char *, const char *)>("fopen64");
    const bool cuts = FopenTruncates(mode) && Armed() &&
                      FileWithBytes(kAtCurrentFolder, path);
    return CutThenStep(cuts, "fopen64", path, real, path, mode);
}

int truncate(const char *path, off_t length)
{
    static const auto real = Real<int (*)(const char *, off_t)>("truncate");
    return CutThenStep(CutsShort(path, length), "truncate", path, real, path, length);
}

int truncate64(const char *path, off_t length)
{
    static const auto real = Real<int (*)(const char *, off_t)>("truncate64");
    return CutThenStep(CutsShort(path, length), "truncate64", path, real, path, length);
}

int ftruncate(int fd, off_t length)
{
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    return CutThenStep(CutsShort(fd, length), "ftruncate", "", real, fd, length);
}

int ftruncate64(int fd, off_t length)
{
    static const auto real = Real<int (*)(int, off_t)>("ftruncate64");
    return CutThenStep(CutsShort(fd, length), "ftruncate64", "", real, fd, length);
}

} // extern "C"
