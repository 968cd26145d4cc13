#pragma once
// The spelling dictionaries' drops (SpellServices::Hooks()) are declared with
// the folder's other hooks in shell/ShellHooks.h.
#include "shell/ShellHooks.h"
