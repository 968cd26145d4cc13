#pragma once
// A request from outside to end the program (SIGTERM, SIGINT, SIGHUP: the
// session ending, a service manager, a test harness) reaches the
// user-interface thread as an ordinary call, so the program can close its
// main window and shut down in order instead of dying mid-write.
#include <functional>

namespace Platform {

// Installs the handler; Handler runs on the thread that called this, from the
// event loop, once per request. Installing again replaces the handler.
void InstallTerminationHandler(std::function<void()> Handler);

} // namespace Platform
