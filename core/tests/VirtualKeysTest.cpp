/*
 * Checks the translation between Qt keys and the system's virtual key codes, and between Qt
 * modifiers and shift states, in both directions. The first table pins the codes as plain numbers.
 * The round trip then relies on that direction to check the way back.
 */
#include "core/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace VirtualKeys;

TEST(VirtualKeys, QtKeysMapToTheSystemCodes)
{
    struct Case {
        int qt;
        Qt::KeyboardModifiers modifiers;
        int vk;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},         {Qt::Key_Z, Qt::NoModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},         {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_F1, Qt::NoModifier, 112},       {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Return, Qt::NoModifier, 13},    {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},    {Qt::Key_PageUp, Qt::NoModifier, 33},
        {Qt::Key_Left, Qt::NoModifier, 37},      {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Delete, Qt::NoModifier, 46},    {Qt::Key_Back, Qt::NoModifier, 166},
        {Qt::Key_Forward, Qt::NoModifier, 167},  {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Plus, Qt::NoModifier, 187},     {Qt::Key_Colon, Qt::NoModifier, 186},
        {Qt::Key_Question, Qt::NoModifier, 191}, {Qt::Key_Exclam, Qt::NoModifier, 49},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtKeyToVirtualKey(c.qt, c.modifiers), c.vk) << std::hex << c.qt;
}

TEST(VirtualKeys, BackToQtKeys)
{
    // The way back passes no modifiers, so keypad codes are left out: 101 becomes Key_5, which
    // would return as 53.
    for (int vk : {8, 9, 13, 27, 32, 33, 37, 46, 48, 57, 65, 90, 112, 135, 166, 186, 222})
        EXPECT_EQ(QtKeyToVirtualKey(VirtualKeyToQtKey(vk)), vk) << vk;
    EXPECT_EQ(VirtualKeyToQtKey(VK_NUMPAD0 + 5), int(Qt::Key_5));
    // A code without a Qt key gives 0.
    EXPECT_EQ(VirtualKeyToQtKey(255), 0);
}

TEST(VirtualKeys, ShiftStates)
{
    const TShiftState shift = ShiftStateFromQt(Qt::ControlModifier | Qt::ShiftModifier, Qt::LeftButton);
    EXPECT_TRUE(shift.Contains(ssCtrl));
    EXPECT_TRUE(shift.Contains(ssShift));
    EXPECT_TRUE(shift.Contains(ssLeft));
    EXPECT_FALSE(shift.Contains(ssAlt));
    EXPECT_EQ(QtModifiersFromShiftState(TShiftState{ssAlt, ssCtrl}), Qt::AltModifier | Qt::ControlModifier);
    EXPECT_TRUE(ShiftStateFromQt(Qt::NoModifier).IsEmpty());
}
