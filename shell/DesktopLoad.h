#pragma once
// Loading and saving the current desktop (units Env and Desktop, the part
// that joins files, working state and windows): a desktop file becomes the
// main window's settings and its child windows, and the working state
// becomes the current desktop's file.
//
// The child windows are made and described by the widget layer through the
// named hooks below (shell/ui/DesktopWindows installs them; tests fake
// them), so that this unit stays free of widgets.
//
// Faults this unit never repeats: a desktop that cannot be applied is
// reported with its file and line and kept (never sent to the trash); the
// default desktop is restored for this run instead. A save that fails says
// so. While a file is read the desktop-loading flag is set, so that a second
// load, a restore of the default desktop or window synchronisation started
// in the middle of it (pending messages run between windows) wait.
#include "core/Services.h"
#include "shell/DesktopFile.h"

#include <QDate>
#include <QList>
#include <QString>

namespace DesktopLoad {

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
    // Today (the daily desktop); tests set it.
    Services::THook<QDate()> Today{"Desktop.Today", [] { return QDate::currentDate(); }};
};
THooks &Hooks();

// Reads Path into the working state; with Merge the open windows, the title
// and the tool paths stay. False when the file could not be read or was
// damaged (reported; the default desktop is restored for this run).
bool EnvDeskTopLoad(const QString &path, bool merge);
// Writes the working state to Path (see Desktop::EnvDeskTopSave); a path
// that does not name the current title is corrected to the title's file.
bool EnvDeskTopSave(const QString &path);
// The current title's desktop; false, quietly, when it is locked.
bool SaveCurrentDesktop();
// Saves the current desktop, then loads Title's. A locked desktop asks
// first (QueryDeskTopLocked); declining keeps the previous title.
bool LoadDesktop(const QString &title, bool merge);
// Rebuilds the default desktop from the template and loads it.
bool RestoreDefaultDesktop(bool saveCurrentFirst);
// The start-up: the chosen desktop (Desktop::ChooseStartupDesktop), or the
// default one when none can be read.
void EnvDeskTopSetUp(bool daily);

// Installs the core services' desktop hooks and the desktop commands.
void InstallServiceHooks();

} // namespace DesktopLoad
