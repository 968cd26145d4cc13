#pragma once
// Puts the notes' program-wide state (note buffer, line reader, maps, cache
// and hooks) back as a fresh engine has it; the note tests end with it.
#include "engine/DLLNotes.h"

inline void ResetNoteState()
{
    DLLNotes::NoteTextReset();
    DLLNotes::FinalizationDLLNotes();
    DLLNotes::NoteCls();
    DLLNotes::FreeNoteMaps();
    DLLNotes::FreeNoteCache();
    DLLNotes::ResetHooks();
}
