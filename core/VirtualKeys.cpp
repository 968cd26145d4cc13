/*
 * Translates key codes and modifier states between Qt and the system's virtual keys, in both
 * directions. Letters, digits and function keys are consecutive in both code sets and are
 * converted by offset; the remaining keys go through one table searched from the top. Keypad keys
 * are decided first on the way to a virtual key, because Qt marks them by a modifier and not by a
 * key code of their own. The way back returns only a key, so the keypad mark and the shifted
 * variants are lost. The functions share no changing state and can be called in any order.
 */
#include "core/VirtualKeys.h"

#include <array>

namespace VirtualKeys {

namespace {

// One row of kKeys. Several Qt keys may share a virtual key, and then the order of their rows
// matters: Key_Backtab gives VK_TAB, but VK_TAB gives Key_Tab, whose row comes first.
struct KeyPair {
    int qt;
    int vk;
};

// Keys that are not letters, digits or function keys. The first entry of a
// virtual key is the one VirtualKeyToQtKey gives back.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Back, VK_BROWSER_BACK},
    {Qt::Key_Forward, VK_BROWSER_FORWARD},
    {Qt::Key_Refresh, VK_BROWSER_REFRESH},
    {Qt::Key_Stop, VK_BROWSER_STOP},
    {Qt::Key_Search, VK_BROWSER_SEARCH},
    {Qt::Key_Favorites, VK_BROWSER_FAVORITES},
    {Qt::Key_HomePage, VK_BROWSER_HOME},
    {Qt::Key_VolumeMute, VK_VOLUME_MUTE},
    {Qt::Key_VolumeDown, VK_VOLUME_DOWN},
    {Qt::Key_VolumeUp, VK_VOLUME_UP},
    {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK},
    {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK},
    {Qt::Key_MediaStop, VK_MEDIA_STOP},
    {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // The shifted digits of a US keyboard.
    {Qt::Key_Exclam, VK_0 + 1},
    {Qt::Key_At, VK_0 + 2},
    {Qt::Key_NumberSign, VK_0 + 3},
    {Qt::Key_Dollar, VK_0 + 4},
    {Qt::Key_Percent, VK_0 + 5},
    {Qt::Key_AsciiCircum, VK_0 + 6},
    {Qt::Key_Ampersand, VK_0 + 7},
    {Qt::Key_Asterisk, VK_0 + 8},
    {Qt::Key_ParenLeft, VK_0 + 9},
    {Qt::Key_ParenRight, VK_0},
};

// Zero means the key has no keypad code of its own, and the caller then goes on with the ordinary
// mapping. That is how Enter or an arrow key with the keypad modifier still gets VK_RETURN or
// VK_LEFT.
int KeypadKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
    }
}

} // namespace

int QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // This must come before the digit range and the table, which would otherwise claim the same Qt
    // keys: Key_Asterisk is VK_MULTIPLY with the keypad modifier, but VK_0 + 8 without it.
    if (modifiers.testFlag(Qt::KeypadModifier))
        if (const int keypad = KeypadKey(qtKey))
            return keypad;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return VK_A + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_0 + (qtKey - Qt::Key_0);
    // Key_F5 lies 4 above Key_F1 and so gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyPair &pair : kKeys)
        if (pair.qt == qtKey)
            return pair.vk;
    return 0;
}

int VirtualKeyToQtKey(int virtualKey)
{
    if (virtualKey >= VK_A && virtualKey < VK_A + 26)
        return Qt::Key_A + (virtualKey - VK_A);
    if (virtualKey >= VK_0 && virtualKey < VK_0 + 10)
        return Qt::Key_0 + (virtualKey - VK_0);
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    // Keypad digits come back as plain digits: VK_NUMPAD0 + 5 gives Key_5, which maps to VK_0 + 5
    // unless the caller passes the keypad modifier again.
    if (virtualKey >= VK_NUMPAD0 && virtualKey < VK_NUMPAD0 + 10)
        return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
    switch (virtualKey) {
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_DIVIDE: return Qt::Key_Slash;
    default: break;
    }
    // The first matching row wins. The shifted-digit rows are not reached from here, since the
    // digit range above has already answered for their codes: VK_0 + 1 gives Key_1, not
    // Key_Exclam.
    for (const KeyPair &pair : kKeys)
        if (pair.vk == virtualKey)
            return pair.qt;
    return 0;
}

// Builds the set from both arguments. ssDouble is not set here, as neither argument tells of a
// double click, and modifiers other than Shift, Alt and Ctrl are dropped.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift;
    shift.Set(ssShift, modifiers.testFlag(Qt::ShiftModifier));
    shift.Set(ssAlt, modifiers.testFlag(Qt::AltModifier));
    shift.Set(ssCtrl, modifiers.testFlag(Qt::ControlModifier));
    shift.Set(ssLeft, buttons.testFlag(Qt::LeftButton));
    shift.Set(ssRight, buttons.testFlag(Qt::RightButton));
    shift.Set(ssMiddle, buttons.testFlag(Qt::MiddleButton));
    return shift;
}

// Carries back only Shift, Alt and Ctrl; mouse button items in the set have no keyboard modifier
// and are ignored.
Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shift.Contains(ssShift));
    modifiers.setFlag(Qt::AltModifier, shift.Contains(ssAlt));
    modifiers.setFlag(Qt::ControlModifier, shift.Contains(ssCtrl));
    return modifiers;
}

} // namespace VirtualKeys
