#pragma once
// The hooks of the shell's widgets: what the preferences, the Tools and Help
// menus and the library tree ask of the notes editor, the installation forms
// and the request server above or beside them, and the few seams their tests
// need. The owners set them in their installations (notes/ui, install/ui,
// apps/kyv); a seam is set to its real routine by Shell::InstallUiServices
// (shell/ui/ShellUiInstall.cpp). The units of this folder call each other by
// name.
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace Customise {

struct THooks {
    // Test seams: the names of the system's printers and the current one
    // (empty: none); the tests give the dialog printers of their own.
    Services::THook<QStringList()> Printers;
    Services::THook<QString()> DefaultPrinter;
    // The remote-request server: opened when the user allows requests from
    // other programs (AllowNetwork: beyond this computer), closed when not.
    // Test seams: the preferences tests see the server opened and closed
    // without sockets.
    Services::THook<void(bool AllowNetwork)> OpenRequestServer{"Sockets.OpenRequestServer"};
    Services::VoidHook CloseRequestServer{"Sockets.CloseRequestServer"};
    // The notes editor takes the editor font and colours of the options.
    Services::VoidHook SetEditorFont{"NotesEditor.SetEditorFont"};
    Services::VoidHook SetEditorColour{"NotesEditor.SetEditorColour"};
    // The device layer's word for the device copy's target, appended to the
    // device-copy item's caption (empty when the target is a local folder).
    Services::THook<QString()> DeviceMenuCaption{"PocketPC.GetMenuItemCaption"};
    THooks();
    // Every hook back to its stand-in.
    void Reset();
};
THooks &Hooks();

} // namespace Customise

namespace Devotionals {

struct THooks {
    // Today's date. A test seam: the tests set the clock.
    Services::THook<QDate()> Today;
    THooks();
};
THooks &Hooks();

} // namespace Devotionals

namespace LibraryTree {

// Following a link of the library: the notes editor's hypertext, which the
// program installs; the stand-in follows the library's own links.
extern Services::THook<bool(const QString &Link, TNoteType NoteType, TNotePtr NotePtr)> FollowLink;

} // namespace LibraryTree

namespace SelectTool {

struct THooks {
    // The tool runner's window, prepared for Tool with the default Bible and
    // without starting on its own, shown modally. A test seam: the tests see
    // which tool would start without opening the tool runner.
    Services::THook<void(int Tool)> RunTool{"TSystemTools.FormInit"};
};
THooks &Hooks();

} // namespace SelectTool

namespace SysInfo {

struct THooks {
    // The text of /proc/meminfo. A test seam: the tests give fixed figures.
    Services::THook<QByteArray()> MemInfo;
    THooks();
};
THooks &Hooks();

} // namespace SysInfo

namespace ToolsCommands {

struct THooks {
    // The directory backup starts again from nothing (reset).
    Services::VoidHook ResetDirectoryBackup{"DirBkup.Reset"};
    // A web address or document the program chose, in the desktop's opener.
    // A test seam: the tests see the address without a browser.
    Services::THook<bool(const QString &Address)> OpenAddress;
    // Tools > Quiet Time Diary: its dialog.
    Services::VoidHook QuietTimeDiary{"TMdiForm.ToolsQuietTimeDiaryClick"};
    THooks();
    void Reset();
};
THooks &Hooks();

} // namespace ToolsCommands

namespace Tutorial {

struct THooks {
    // Opens the tutorial's help file at a context number. A test seam: the
    // tests see the page asked for without a help viewer.
    Services::THook<bool(const QString &File, int Context)> OpenHelp;
    THooks();
};
THooks &Hooks();

} // namespace Tutorial

namespace WindowMenu {

// What the menus ask of the quick-study panel; the stand-ins are the panel's
// own routines. Test seams: the study commands' tests record the panel's
// steps without the panel's widgets.
struct TPanelHooks {
    // Switches the panel on when it is off.
    Services::VoidHook SwitchOn;
    // Shows the library page; focuses it when the panel is visible.
    Services::VoidHook ShowLibraryPage;
    // Shows the favourites page; focuses it when the panel is visible.
    Services::VoidHook ShowFavouritesPage;
    TPanelHooks();
};
TPanelHooks &Panel();

struct TScreenHooks {
    // The screens offered: two lets the frame move to the second monitor. A
    // test seam: the offscreen tests choose one or two screens.
    Services::THook<int()> ScreenCount;
    TScreenHooks();
};
TScreenHooks &Screens();

} // namespace WindowMenu
