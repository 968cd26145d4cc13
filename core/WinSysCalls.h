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

// Milliseconds since the system started.
uint32_t SysGetTickCount();
// Horizontal pixels per inch x 100 / 96.
int32_t SysGetScaleFactorForMonitor();

} // namespace WinSys
