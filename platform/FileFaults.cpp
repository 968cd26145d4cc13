/*
 * Keeps one hook and one sleeper for the whole process: Inject takes its error code from the hook,
 * RetrySleep waits through the sleeper, and Scope's destructor clears both.
 */
#include "platform/FileFaults.h"

#include <QThread>

namespace Platform::FileFaults {

namespace {
Hook g_hook;
Sleeper g_sleeper;
} // namespace

void SetHook(Hook hook) { g_hook = std::move(hook); }

int Inject(Op op, const QString &path) { return g_hook ? g_hook(op, path) : 0; }

void SetRetrySleep(Sleeper sleeper) { g_sleeper = std::move(sleeper); }

void RetrySleep(int ms)
{
    if (g_sleeper)
        g_sleeper(ms);
    else
        QThread::msleep(ulong(ms));
}

Scope::~Scope()
{
    g_hook = nullptr;
    g_sleeper = nullptr;
}

} // namespace Platform::FileFaults
