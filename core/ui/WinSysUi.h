#pragma once
// The screen, window and font services of the operating-system layer
// (unit WinSys), installed into its hooks by the widget layer.
namespace WinSysUi {

void InstallWinSysServices();

} // namespace WinSysUi
