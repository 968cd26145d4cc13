#pragma once
// What the main window's messages, timers, activation and close ask of
// subsystems that are built elsewhere or not yet: the note editor's unsaved
// text, the audio Bible, the directory backup, the bookkeeping package and
// the desktop store. Each stays a named hook until its owner installs it.
#include "core/Services.h"

namespace FrameHooks {

struct THooks {
    // The note editor is open with changes not yet saved.
    Services::BoolHook EditorHasUnsavedText{"BasicEd.HasUnsavedText"};
    // Saves the editor's text; false when the save failed.
    Services::BoolHook EditorSave{"BasicEd.Save"};
    // Drops the editor's unsaved changes.
    Services::VoidHook EditorDiscard{"BasicEd.Discard"};
    // The translator's workbench closes before the shut-down, saving its
    // item; false when it stays open. True when none is open.
    Services::BoolHook CloseTranslationWorkbench{"LanguageTranslationTool.CloseBeforeShutDown", [] { return true; }};
    Services::BoolHook EditorMinimize{"BasicEd.Minimize"};
    Services::BoolHook EditorRestore{"BasicEd.Restore"};
    // The audio Bible is reading aloud.
    Services::BoolHook AudioReading{"Audio.IsReading"};
    // The bookkeeping package is installed; its Process Books form, modal.
    Services::BoolHook BookkeepingInstalled{"BkRtns.Installed"};
    Services::VoidHook ProcessBooks{"BkRtns.ProcessBooks"};
    // The hub again for the client still open (an editor of a client file closed).
    Services::VoidHook ReturnToBooks{"BkExec.ShowBooksProcess"};
    // The directory backup: the program became active or inactive, the
    // editor closed, a pending step from its worker.
    Services::THook<void(bool Active)> DirectoryBackupActive{"DirBkup.ApplicationActive"};
    Services::VoidHook DirectoryBackupEditorClosed{"DirBkup.EditorClosed"};
    Services::VoidHook DirectoryBackupStep{"DirBkup.ProcessPendingStep"};
    // The start-up is over: a backup broken off by the program's end is offered again.
    Services::VoidHook DirectoryBackupResume{"DirBkup.FormDirectoryBackupResumeAfterStartup"};
    // The floating pop-up windows' timers expired.
    Services::VoidHook FloatTimerExpired{"MdiCTL.FloatTimerTimer"};
    Services::VoidHook FloatTimerDelayExpired{"MdiCTL.FloatTimerDelayTimer"};
    // The Default button's desktop steps: offer a new desktop (true when
    // one was made), else restore the default one; then the special
    // desktops are installed again.
    Services::BoolHook CreateNewDesktop{"Desktop.CreateNewDesktop"};
    Services::VoidHook RestoreDefaultDesktop{"Desktop.RestoreDefaultDesktop"};
    Services::VoidHook InstallSpecialDesktops{"Desktop.InstallSpecialDesktops"};
    // The text windows forget their remembered positions (Tab Window).
    Services::VoidHook ClearSavedWindowPositions{"MdiCTL.ClearSavedWindowPositions"};
    // The window colours applied to and read back from the system.
    Services::VoidHook ApplyWindowColours{"Common.SetWindowColours"};
    Services::VoidHook ReadWindowColours{"Common.GetWindowColours"};
};
THooks &Hooks();

} // namespace FrameHooks
