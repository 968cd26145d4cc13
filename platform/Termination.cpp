/*
 * A signal only puts a byte into a pipe; a socket notifier on the read end then calls the stored
 * handler from the event loop, where ordinary code may run.
 */
#include "platform/Termination.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

int pipeFds[2] = {-1, -1};
std::function<void()> handler;
QSocketNotifier *notifier = nullptr;

extern "C" void OnSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: one byte into the pipe.
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &byte, 1);
}

} // namespace

void InstallTerminationHandler(std::function<void()> Handler)
{
    handler = std::move(Handler);
    if (notifier)
        return;
    if (::pipe(pipeFds) != 0)
        return;
    // A full pipe must not block the signal handler, and started programs must not inherit the
    // ends.
    for (int fd : pipeFds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        // Signals that pile up before the loop runs are drained together and give one call.
        while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
        }
        if (handler)
            handler();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

} // namespace Platform
