#pragma once
// The compile row of the crash-point table, in a unit of its own: the
// compiler's test support and the catalogue fixture each bring their printer
// of texts.
#include "testing/CrashPoints.h"

// A compile into the folder of a module compiled before, with a compiler
// runner of its own; Skip is set when the King James source is not installed.
KyvTest::TCrashCase CompileIntoExistingModuleCase(bool &skip);
