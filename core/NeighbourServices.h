#pragma once
// The services of the other folders that core and the engine call
// (Services::CoreQueries, ShellQueries, TextWindowQueries, ...): their hooks
// are declared in core/CoreHooks.h, with core's others.
#include "core/CoreHooks.h"
