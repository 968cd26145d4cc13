#pragma once
// The module backup's reminders that the configuration, the note editor and
// the translation workbench call (Services::BackupServices): their hooks are
// declared in core/CoreHooks.h, with core's others.
#include "core/CoreHooks.h"
