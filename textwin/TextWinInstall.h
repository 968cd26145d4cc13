#pragma once
// Installs the text windows' start-up and shut-down routines into the core's
// service hooks (core/Services.h), so that InitialKYV and PShutdown reach them.
namespace TextWin {
void InstallServices();
}
