#pragma once
// The note editor's checks that the note-set builder shares
// (Services::NoteEditorChecks): their hooks are declared in core/CoreHooks.h,
// with core's others.
#include "core/CoreHooks.h"
