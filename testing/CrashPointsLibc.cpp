// The C library's file calls, as the crash-point harness sees them: this
// unit defines rename, renameat, renameat2, link, linkat, unlink, unlinkat,
// rmdir and remove in the test program itself, so every caller in the
// process reaches them here first (the program's own file layer, Qt's QFile
// and QDir, the C++ library, any other shared library), and each passes the
// call on to the C library's own. Once a child arms the count (KillAtStep),
// each of them is one step and the child is killed before its N-th step
// runs, as strace's "inject=SYSCALL:signal=KILL" would kill it.
//
// This unit declares the functions itself: the system headers that declare
// them carry exception specifications a C++ definition would have to repeat.
#include "testing/CrashPointsLibc.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/types.h>

// <cstdio> would declare rename and remove.
extern "C" int dprintf(int fd, const char *format, ...);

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

} // extern "C"
