#pragma once
// A desktop record and the program's working state (unit Env, the state
// half): the main window's settings (TMainForm for core, TMdiFormState for
// the rest), the options record, the program-wide verse lists and versions,
// the input histories, the tool-bar buttons and the catalogue's selections.
//
// Settings that no part of the program holds yet (the translation tool's,
// the copy-verses settings, ...) travel in the record the desktop was read
// into: the last record applied is kept (Current), and a capture starts from
// it, so a desktop loaded and saved again keeps them.
#include "shell/DesktopFile.h"

class TMainForm;
class TMdiFormState;

namespace DesktopState {

// The catalogue name of a module ("-1" when the catalogue has none of that
// type), and back: a name (legacy aliases mapped) or the number of a module
// of the type; -1 when none. A module found is marked selected.
QString NotePtrToStr(TNoteType noteType, TNotePtr notePtr);
TNotePtr StrToNotePtr(TNoteType noteType, const QString &name);

// The record last applied or captured.
DesktopFile::TDesktop &Current();

// The global settings of the working state (windows are not included).
DesktopFile::TDesktop CaptureGlobals(const TMainForm &form, const TMdiFormState &state);
// Applies the global settings. Merging keeps the title and tool paths.
void ApplyGlobals(const DesktopFile::TDesktop &desktop, TMainForm &form, TMdiFormState &state, bool merge);

// The editor's wrapping after a desktop was read (ReadToEnd false: reading
// stopped before the end, so its end steps do not run). Where the desktop
// keeps the flag, that is when User.Ini names no editor font or at the
// developer level, wrapping is off before reading and on at the end unless
// the file said "EditorWrapEditorText=F". Otherwise the flag is User.Ini's
// own (its editor font line) and a desktop leaves it as it is.
void ApplyEditorWrap(const DesktopFile::TDesktop &desktop, bool ReadToEnd);

// The default library ("SysLib", else the first library index of the
// topics modules), dictionary ("SysDct", else the first selected dictionary,
// else the first dictionary) and topics module ("TOPICS"), each selected,
// and the default Bible version made the versions' default. The library and
// dictionary commands are shown only when theirs exist.
void EnvConfigDefaults();

// Every topics module that is a daily devotional is selected.
void SelectAllDevotionals();

// The command of a "FunctionKey=" name (miUnknown for an obsolete one), and
// the name a button's command is written under.
TMenuItems FunctionKeyNumber(const QString &name);
QString FunctionKeyName(TMenuItems command);

// The main window's bounds from a desktop on a screen: at least 640 x 480,
// and inside the screen (a side that would leave it is cut to the screen).
struct TBounds {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
TBounds MainWindowBounds(const DesktopFile::TDesktop &desktop, const DesktopFile::TScreenArea &screen);

} // namespace DesktopState
