#pragma once
// The engine calls and the current module (unit DLLCalls). Every reader of a
// module begins with SetMdsPtr, which makes the module current (opening its
// files on first use); code that may change the current module while its
// caller works on another brackets its work with MdsPtrPush and MdsPtrPop.
// KyvInit starts the engine once the main window exists; KyvEnd ends it.
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"

#include <QString>

#include <functional>

namespace DLLCalls {

// Makes (NoteType, NotePtr) the current module with Options. A failure with
// a positive CallSite raises SystemError (Signal) with a numbered text
// ("DllCalls:SetMdsPtr - Error (3):" + code * 1000 + CallSite ...); with 0 or
// a negative CallSite it returns false quietly. A failure never removes the
// module from the system: it stays catalogued and is reported unavailable.
bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, TDataBaseOptions options, int callSite);

// Pushes the current module and its Options; returns the current pointer.
TMdsPtr MdsPtrPush();
// Restores the module and Options of the last push; returns it. A module that
// was closed meanwhile (least-used closing) is opened again; null when that
// fails. Popping an empty stack raises SystemError.
TMdsPtr MdsPtrPop();
int MdsPtrStackDepth();
// A record is being freed: no stack entry may keep pointing at it.
void RecordDestroyed(TMdsPtr record);

// The catalogue's smart-scrolling flag of a module; false when it is not installed.
bool SmartScrollingFlag(TNoteType noteType, TNotePtr notePtr);

// Engine start: 301 when the catalogue has no Bible with NotePtr 0, else 0.
int KyvInit();
void KyvEnd();
void ShutDownAllDatabases();
// Milliseconds since the previous call; 0 when the clock wrapped or the
// difference does not fit 32 bits.
qint32 ElapsedTime();

// What ending the engine needs of the note sets (not built here).
struct THooks {
    std::function<void()> FlushNoteBuffer;      // writes the buffered text note back
    std::function<void()> FreeNoteCaches;       // the note cache and every loaded note map
    std::function<void()> CloseNote;
    std::function<void()> EmptyNoteTextBuffer;
    std::function<qint64()> TickCount;          // milliseconds; tests set the clock
};
THooks &Hooks();
void ResetHooks();

// Installs the engine's routines into the core's service hooks.
void InstallServiceHooks();

} // namespace DLLCalls
