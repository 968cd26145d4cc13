/*
 * Numbers the messages that the program's windows send one another and declares the routines that
 * turn messages, keys, buttons, shift states and rectangles into readable text. The CM_ constants
 * are offsets from WM_APP, the start of the range Windows leaves to applications, so they cannot
 * collide with the system messages further down. The enums and TWindow are the argument types of
 * the naming routines.
 */
#pragma once
// The program's private window messages (WM_APP + 1001 .. 1026) and the
// naming routines that logs and diagnostics use for messages, keys, mouse
// buttons, shift states and window rectangles (unit WinSys).
#include "core/SetOf.h"
#include "platform/Messages.h"

#include <QString>

#include <cstdint>

namespace WinSys {

using Platform::WM_APP;

// The offsets run without a gap or a repeat up to 1026. A new message takes 1027, and the range
// PrivateMessageName covers has to grow with it.
constexpr uint32_t CM_ChildTRichEditWideCaret = WM_APP + 1001;
constexpr uint32_t CM_ChildTMemoWideCaret = WM_APP + 1002;
constexpr uint32_t CM_ExecuteDictionary = WM_APP + 1003;
constexpr uint32_t CM_ExecuteAccounting = WM_APP + 1004;
constexpr uint32_t CM_ExecuteBackup = WM_APP + 1005;
constexpr uint32_t CM_ExecuteVerseList = WM_APP + 1006;
constexpr uint32_t CM_ShutDown = WM_APP + 1007;
constexpr uint32_t CM_ExecuteSelLengthCheck = WM_APP + 1008;
constexpr uint32_t CM_ExecuteSpellCheck = WM_APP + 1009;
constexpr uint32_t CM_ExecuteNoteEdit = WM_APP + 1010;
constexpr uint32_t CM_Initialization = WM_APP + 1011;
constexpr uint32_t CM_EditorResize = WM_APP + 1012;
constexpr uint32_t CM_BasicEditorFocus = WM_APP + 1013;
constexpr uint32_t CM_BasicEditorMwpBoxFocus = WM_APP + 1014;
constexpr uint32_t CM_BasicEditorCheck = WM_APP + 1015;
constexpr uint32_t CM_BasicEditorClearSelLength = WM_APP + 1016;
constexpr uint32_t CM_RichBoxReloadThreshhold = WM_APP + 1017;
constexpr uint32_t CM_RichBoxUpdateTitle = WM_APP + 1018;
constexpr uint32_t CM_RichBoxSyncScroll = WM_APP + 1019;
constexpr uint32_t CM_RichBoxAdjustThreshHold = WM_APP + 1020;
constexpr uint32_t CM_SetChildFocus = WM_APP + 1021;
constexpr uint32_t CM_SetChildrenVisible = WM_APP + 1022;
constexpr uint32_t CM_ReadAudionBibleVerse = WM_APP + 1023;
constexpr uint32_t CM_CloseForm = WM_APP + 1024;
constexpr uint32_t CM_EditorClose = WM_APP + 1025;
constexpr uint32_t CM_DirectoryBackup = WM_APP + 1026;

// Windows messages the program names or treats specially.
constexpr uint32_t WM_FONTCHANGE = 0x001D;
// EM_ messages belong to edit controls and LB_ messages to list boxes. All these values are fixed
// by Windows and cannot be renumbered like the private ones.
constexpr uint32_t EM_SCROLLCARET = 0x00B7;
constexpr uint32_t EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr uint32_t EM_POSFROMCHAR = 0x00D6;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_VSCROLL = 0x0115;
constexpr uint32_t LB_SETHORIZONTALEXTENT = 0x0194;

enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
// The members count up from 0 to 6, which is why TShiftState is a set of 7. A new member needs
// that size raised as well.
enum TShiftStateMember : uint8_t { ssShift = 0, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSetOf<TShiftStateMember, 7>;

// A window rectangle: left, top, width, height.
struct TWindow {
    // W and H are extents, not the right and bottom edges of a Windows RECT: a window from x = 10
    // to x = 110 has L 10 and W 100.
    int32_t L = 0;
    int32_t T = 0;
    int32_t W = 0;
    int32_t H = 0;
};

// The private name of a message WM_APP + 1001..1026; empty for other numbers.
QString PrivateMessageName(uint32_t Msg);

QString WindowsMessageToString(int Msg);
// The meaning of WParam depends on the message, so Msg has to be the one it arrived with.
QString WindowMessageWParamToStr(int Msg, uintptr_t WParam);
QString WindowsKeyCodeToString(uint16_t Key);
QString WindowsMouseButtonToString(TMouseButton Button);
QString WindowsShiftStateToString(TShiftState Shift);
QString WindowToStr(const TWindow &Window);

} // namespace WinSys
