#pragma once
// The hooks of this unit are declared with the rest of the folder's in
// notes/NotesHooks.h.
#include "notes/NotesHooks.h"
