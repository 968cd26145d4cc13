#pragma once
// The hooks of the shell's QtCore units: what the desktop loading, the
// request interpreter, the main window's messages and close, the start-up,
// the module discovery, the quick-study panel's state and the screen-reader
// detection ask of the widget layer and of the folders above the shell (the
// notes editor, the installation forms, the bookkeeping package, the
// translation tools), and the few seams their tests need. Each is set by its
// owner's installation; the units of this folder call each other by name.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "shell/DesktopFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class TMdiFormState;

namespace DesktopLoad {

// The child windows are made and described by the widget layer
// (shell/ui/DesktopWindows installs them; tests fake them), so that the
// desktop loading stays free of widgets.
struct THooks {
    // The open windows as desktop blocks, in the writer's order (text
    // windows but the active one, the active one, then image windows; each
    // once).
    Services::THook<QList<DesktopFile::TDesktopWindow>()> CaptureWindows{"Desktop.CaptureWindows"};
    // Makes and initialises one window; false when no window could be made
    // (reading then stops). A window whose module or version is missing is
    // skipped by the hook and counts as made.
    Services::THook<bool(const DesktopFile::TDesktopWindow &Window)> MakeWindow{"Desktop.MakeWindow",
                                                                               [](const DesktopFile::TDesktopWindow &) { return true; }};
    // The work area of the screen the main window is on.
    Services::THook<DesktopFile::TScreenArea()> ScreenWorkArea{"Desktop.ScreenWorkArea"};
    // Every monitor's work area, the primary's first (a desktop goes back to
    // the monitor it was saved on); none: the one above.
    Services::THook<QList<DesktopFile::TScreenArea>()> ScreenWorkAreas{"Desktop.ScreenWorkAreas"};
    // Puts the main window on the bounds just read, on their monitor.
    Services::VoidHook PlaceMainWindow{"Desktop.PlaceMainWindow"};
    // Lays out the main window after a load (tool bar, status line, bounds).
    Services::VoidHook LayOut{"Desktop.LayOut"};
    // The height of the main window's child area (the default editor size).
    Services::THook<int()> ChildAreaHeight{"Desktop.ChildAreaHeight", [] { return 600; }};
    // Shows or hides one of the main window's menu commands.
    Services::THook<void(TMenuItems Command, bool Visible)> ShowMenuItem{"Desktop.ShowMenuItem"};
    // A tool-bar button's key as the menus write it ("Ctrl+F1"), and back
    // (0 for none); the main window's own conversions.
    Services::THook<QString(uint16_t ShortCut)> ShortCutToText{"Desktop.ShortCutToText"};
    Services::THook<uint16_t(const QString &Text)> TextToShortCut{"Desktop.TextToShortCut"};
    // The copy-verses dialog's settings text, kept in the desktop.
    Services::THook<QString()> GetVersesToClipboardSettings{"Vrs2Cpbd.GetVersesToClipboardSettings"};
    Services::THook<void(const QString &Text)> SetVersesToClipboardSettings{"Vrs2Cpbd.SetVersesToClipboardSettings"};
    // Projector mode ends when a desktop is read (the main window's View
    // menu gives back what it changed); the flag itself is cleared by the load.
    Services::VoidHook EndProjectorMode{"Desktop.EndProjectorMode"};
    // Today (the daily desktop). A test seam: the tests set the clock.
    Services::THook<QDate()> Today{"Desktop.Today", [] { return QDate::currentDate(); }};
};
THooks &Hooks();

} // namespace DesktopLoad

namespace FServer {

// What the interpreter needs of the windows; the main window installs them.
// Without them no window moves and "GetPassage" answers "Ge 1:1".
struct TWindowHooks {
    // The reference (fmXrefStandard) of the current verse of the first
    // passage window in window order; empty when there is none.
    Services::THook<QString()> CurrentPassage{"RemoteWindows.CurrentPassage"};
    // Moves a passage window of a Bible version to Verse of Bible NotePtr.
    Services::THook<void(TNotePtr NotePtr, int Verse)> SyncToVerseNumber{"RemoteWindows.SyncToVerseNumber"};
    // "OpenServer": close every child window, switch the quick-study panel
    // off and minimise the program.
    Services::VoidHook ServeMinimised{"RemoteWindows.ServeMinimised"};
    // The last client said goodbye: restore and close the main window.
    Services::VoidHook CloseProgram{"RemoteWindows.CloseProgram"};
    // The main window's state (search range, book-name format); null (a
    // private state is used) when there is no main window.
    Services::THook<TMdiFormState *()> State{"RemoteWindows.State"};
};
TWindowHooks &WindowHooks();
// Every window hook back to its stand-in (the main window is gone).
void ResetWindowHooks();

} // namespace FServer

namespace FrameHooks {

// What the main window's messages, activation and close ask of the folders
// above the shell: the note editor's unsaved text, the translator's
// workbench, the directory backup and the bookkeeping package.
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
};
THooks &Hooks();

} // namespace FrameHooks

namespace Jaws {

// One top-level window: its class name and title.
struct TTopWindow {
    QString ClassName;
    QString Title;
};

// What the detection asks of the desktop. The last three are Windows'
// own (the readers' windows, their programs and the roaming folder they keep
// their settings in): this desktop has no counterpart, so they stay on their
// stand-ins, which find no reader window, and only the accessibility layer
// tells of a reader. The tests replace them.
struct TProbes {
    // The accessibility layer reports an active assistive technology.
    Services::BoolHook SystemScreenReader{"Jaws.SystemScreenReader"};
    // The top-level windows of the desktop.
    Services::THook<QList<TTopWindow>()> TopLevelWindows{"Jaws.TopLevelWindows"};
    // The executable behind a window.
    Services::THook<QString(const TTopWindow &Window)> ProcessName{"Jaws.ProcessName"};
    // The user's application-data folder (ends in "/").
    Services::THook<QString()> ApplicationDataFolder{"Jaws.ApplicationDataFolder"};
};
TProbes &Probes();
// Every probe back to its stand-in.
void ResetProbes();

} // namespace Jaws

namespace ModuleDiscovery {

struct THooks {
    // The roots (each ending in "/") of the mounted volumes whose "kyvrefwk"
    // folder is scanned; by default the volumes mounted directly in the
    // user's removable-media folders and in /mnt, sorted by path. A test
    // seam: the tests scan scratch volumes.
    Services::THook<QStringList()> VolumeRoots;
    // The disc options form, shown when a disc folder is known: the disc's
    // sub-folders chosen for the scan.
    Services::THook<QStringList()> ShowDiscOptions{"DiscOptions.ShowModal"};
    // The what-is-new read-me shown once discovery is over.
    Services::VoidHook ShowWhatsNew{"ReadMe.ShowWhatsNew"};
    // The handheld device's module entry; the device copy fills it.
    Services::VoidHook InstallPocketPC{"PocketPC.InstallPocketPC"};
    THooks();
};
THooks &Hooks();
void ResetHooks();

} // namespace ModuleDiscovery

namespace Resource {

// What the quick-study panel's favourites bring up to date in the windows.
struct THooks {
    // The device copy's system dictionary, never listed.
    Services::THook<QString()> PPCDictionary{"PDASync.PPCDictionary", [] { return QStringLiteral("KYVDct"); }};
    // Text windows brought up to date with the selection, and refreshed.
    Services::VoidHook MdiUpdateChildren{"MdiCTL.MdiUpdateChildren"};
    Services::VoidHook MdiRefresh{"MdiCTL.MdiRefresh"};
    Services::VoidHook StatusLineUpdate{"StatusLine.Update"};
};
THooks &Hooks();
void ResetHooks();

} // namespace Resource

namespace SpellServices {

// The loaded spelling dictionaries dropped when a desktop or the options
// choose others (the notes library owns them and sets these hooks). Test
// seams: the desktop and option tests count the drops without loading
// dictionaries.
struct THooks {
    // The loaded system or user dictionary dropped (another one was chosen).
    Services::VoidHook ClearSystemDictionary{"Spell.ClearSystemDictionary"};
    Services::VoidHook ClearUserDictionary{"Spell.ClearUserDictionary"};
};
THooks &Hooks();

} // namespace SpellServices

namespace Startup {

// The start-up's steps that need widgets (shell/ui installs them); without
// them start-up runs as a screen-less program would: one language, no
// notice, no options form.
struct TStartupUi {
    // Offers the interface languages: -1 when none is offered, else the
    // number offered (the chooser shows only for more than one and sets the
    // language of the options record).
    Services::THook<int()> ChooseLanguage{"StartupUi.ChooseLanguage", [] { return 1; }};
    // The first-start notice, modal; sets RejectFlg of the state on reject.
    Services::THook<void(TMdiFormState &State)> ShowOpeningNotice{"StartupUi.ShowOpeningNotice"};
    // The first-install options form, modal; sets AbortInstallation on Cancel.
    Services::THook<void(TMdiFormState &State)> ShowConfigureUserSystem{"StartupUi.ConfigureUserSystemDefaults"};
    // Makes a plain frame visible.
    Services::VoidHook FormShow{"TMdiForm.FormShow"};
    // Loads the command captions into the menus; false when the message ran out.
    Services::BoolHook MenuTitleLoad{"TMdiForm.MenuTitleLoad"};
};
TStartupUi &Ui();
// Every step back to its stand-in.
void ResetUi();

// The start-up steps owned by the installation forms: the disc and
// supplementary-disc steps, and the read-me for screen-reader users.
struct THooks {
    // Reads the supplementary-disc texts once the message file is loaded.
    Services::VoidHook InitialAddCD{"AddCD.InitialAddCD"};
    // At a first start with the option set: the supplementary-disc form.
    Services::VoidHook AddSupplementaryMaterial{"AddCD.AddSupplementaryMaterial"};
    // At a first start with a program disc: the unattended copy to disk.
    Services::VoidHook CopyCDToHardDisk{"TCopyCD.FormAutoRunOnFormShow"};
    // At a first start with the screen-reader option on: its read-me.
    Services::VoidHook ShowVIReadMe{"ReadMe.ShowVIReadMe"};
    // The shared data folder changed since the last run (its path file is
    // newer than the user data folder's copy): the catalogue is rebuilt.
    Services::BoolHook SharedPathChanged{"Setup2.IsSharePathUpdated", [] { return false; }};
    // After the first-install options form: the shared path is written again.
    Services::VoidHook ReconfigureSharedPath{"Setup2.ReconfigureSharedPath"};
    // At the end of a rebuild: the user data folder takes the shared path
    // file's date.
    Services::VoidHook CopySharedPathDate{"Setup2.CopySharedPathDate"};
};
THooks &Hooks();

} // namespace Startup
