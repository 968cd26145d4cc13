#pragma once
// Installs the text box's start-up and shut-down routines into the core's
// service hooks, so that InitialKYV and PShutdown reach them in a program
// that shows text boxes.
namespace TextWin {
void InstallUiServices();
}
