#pragma once
// The main window's hooks (FrameHooks::Hooks()) are declared with the
// folder's other hooks in shell/ShellHooks.h.
#include "shell/ShellHooks.h"
