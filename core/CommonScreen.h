#pragma once
// Screen, window and control helpers of the main window (unit common): the
// work area of the monitor that shows the main window, the main window's
// caption, private messages to it, keys, the once-only report of a failing
// window message, status pacing during long work, the remembered default
// folders, and the screen-recorder mode (never on in this build).
#include "core/KyvTypes.h"
#include "core/WinSysMessages.h"

#include <QString>

#include <cstdint>

class QTimer;

namespace Common {

// Desktop area ---------------------------------------------------------------

// The work area (screen without panels) of the monitor nearest the main
// window's centre, remembered until UpdateScreenSize; the primary screen's
// work area (not remembered) while there is no main window or no monitor.
void GetDesktopWindowSize(WinSys::TWindow &Window);
// Forgets the remembered area (the main window moved or the screens changed).
void UpdateScreenSize();
int32_t ScreenLeft();
int32_t ScreenTop();
int32_t ScreenWidth();
int32_t ScreenHeight();
void ScreenWindow(WinSys::TWindow &Window);

// Main window ------------------------------------------------------------------

// Product title, version, the screen-reader note, and at the developer
// level the extra facts (maximised, spelling dictionaries, developer's
// computer, debug mode); set on the main window.
void SetMainFormCaption();
// Posts CM_ShutDown to the main window, when there is one.
void ShutDownProgram();
// A routine whose change takes effect only at the next start asks for the
// program to end once the work under way is done (the compile dialog ends
// it after its series).
void SetShutDownPending(bool Pending);
bool IsShutDownPending();
// In projector mode without shift keys, Page Up and Page Down turn pages
// (become Left and Right).
void ProjectorModeKeys(uint16_t &Key, WinSys::TShiftState Shift);

// Messages, waiting and folders --------------------------------------------

// Reports that a window message's handler failed: in a dialog the first
// time for each (message, WParam, LParam), afterwards in the log only.
void ErrorProcessingMessage(const QString &Where, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
// Text + " - Dll Error Message <" + the engine's last reference error + ">".
void WinError(const QString &Text);
// Pumps pending messages; true (after pumping again) once more than
// IntervalMs milliseconds of the program's clock have passed since the last
// true; IntervalMs 0 restarts the count and gives false.
bool IsStatusUpdate(int IntervalMs);
bool QualityCheck(int N);
void SaveDefaultDirectory(const QString &Dir, TDefaultDirectories Kind);
bool SetDefaultDirectory(TDefaultDirectories Kind);
// "A:" or "B:" (any case) at the start of Path.
bool IsFloppyDrive(const QString &Path);
// "Psalms-23" gives "Psalms" and 23; without "-" (or a number after it) 0.
QString SetLineNumber(const QString &S, int &LineNo);
// Disables the timer, sets its interval and enables it (the count restarts).
void SetTimerInterval(QTimer *Timer, int Ms);

// Screen-recorder mode -------------------------------------------------------

// The mode is for a screen recording on the developer's own computer; it is
// never switched on here, so every desktop and module loads.
void ScreenRecorderActiveInitial();
bool IsScreenRecorderActive();
bool IsDesktopLoadedForScreenRecorder(const QString &Name);
bool IsModuleLoadedForScreenRecorder(const QString &Module, uint8_t ModuleCode);

// Back to the start-up state (for tests).
void ResetScreenState();

} // namespace Common
