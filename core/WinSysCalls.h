#pragma once
// Thin wrappers of the system calls the program makes (unit WinSys). Each
// clears the last error, makes the call, and reports a failure through
// ProcessWindowsErrorMessage with the routine's name. A window handle is
// the QObject that receives the window's messages.
#include <QString>

#include <cstdint>

class QObject;

namespace WinSys {

using HWND = QObject *;

// Posting CM_Initialization also ends the log's elapsed-time prefix.
bool SysPostMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
intptr_t SysSendMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
// Posts WM_KEYDOWN with Key.
bool SysSendKeyCodeLater(HWND Wnd, uint16_t Key);
// Whether SysSendMessage counts Result of Msg as a failure.
bool IsSendMessageFailure(uint32_t Msg, intptr_t Result);

// The system metric Index (the Windows SM_ numbers); 0 when unknown.
int32_t SysGetSystemMetrics(int32_t Index);
// The width of a vertical scroll bar (system metric 20); reported when 0.
int32_t SysGetScrollBarWidth();
// The mouse position in screen pixels; false (reported) when unknown.
bool SysGetCursorPos(int32_t &X, int32_t &Y);
bool SysSetCursorPos(int32_t X, int32_t Y);
// A number for a named clipboard format, the same for the same name during
// the run (from 0xC000 up, as registered formats are); 0 for an empty name.
uint32_t SysRegisterClipboardFormat(const QString &Name);

// The kernel's version answer, for the one platform profile: a current Windows.
struct TOsVersionInfo {
    uint32_t MajorVersion = 0;
    uint32_t MinorVersion = 0;
    uint32_t BuildNumber = 0;
    uint32_t PlatformId = 0; // 2 = NT
};
bool SysGetVersion(TOsVersionInfo &Info);

// Milliseconds since the system started.
uint32_t SysGetTickCount();
// Horizontal pixels per inch x 100 / 96.
int32_t SysGetScaleFactorForMonitor();

} // namespace WinSys
