#pragma once
// The main tool bar without widgets: the button records and the hidden
// shortcut items of extra buttons (adding, deleting, renumbering), the
// places of the buttons in icon mode (one row, extra buttons shown) and
// caption mode (rows of MaxButtonsPerRow function-key buttons, extra buttons
// hidden), the fixed buttons at the right end, and the texts each button
// shows. The main window (shell/ui/Quorvel) moves its controls to match.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class TMdiFormState;

namespace ToolBarLayout {

// Buttons 0..11 are the function-key buttons; extra buttons start here.
constexpr int FirstExtraButton = 12;
// The pictures of the main tool bar are always loaded at this height.
constexpr int PrimaryToolBarIconHeight = 32;
constexpr int FixedButtonCount = 7;

// Limit when Value is negative or greater than Limit, else Value.
int FormResizeValue(int Value, int Limit);

struct TButtonPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
};

// Where each of Count buttons goes. Rows 1 (icon mode): every button in one
// row, IconSpacing apart, ButtonHeight wide. More rows (caption mode): the
// bar's width shared by PerRow buttons a row; only Rows x PerRow buttons
// (never more than Count) are placed, the others are hidden.
QList<TButtonPlace> PlaceButtons(int Count, int Rows, int PerRow, int BarWidth, int ButtonHeight, int IconSpacing);
// 2 x Bevel + Rows x ButtonHeight.
int BarHeight(int Rows, int ButtonHeight, int Bevel);
// The lefts of the fixed buttons CmdSystemFontSize, CmdFontMinus,
// CmdFontPlus, CmdCustomise, CmdTabWindow, CmdDefault and CmdResetProgram,
// counted from the bar's right end.
std::array<int, FixedButtonCount> FixedButtonLefts(int BarWidth, int IconSpacing, int ButtonSize);
// X lies on the configurable part of the bar (left of CmdResetProgram).
bool IsButtonReconfigurable(int X, int ResetProgramLeft);

// ---- records

// Button Id exists (the array grows to Id + 1; a new slot has no command).
// A function-key button gets its key (Ctrl+F1, F2 .. F12) and no hypertext.
void FormButtonAdd(TMdiFormState &State, int Id);
// Removes extra button Id with its hidden shortcut item; later buttons move
// one place down. The removed record's control is handed back (the window
// frees it); nothing for a function-key button or an id out of range.
QObject *FormButtonDelete(TMdiFormState &State, int Id);
// The hidden shortcut item of extra button Id takes the button's shortcut
// (made when missing).
void FormButtonShortCutAdd(TMdiFormState &State, int Id);
// The item of Id goes; items of later buttons take one tag lower.
void FormButtonShortCutDelete(TMdiFormState &State, int Id);

// ---- texts

struct TButtonTexts {
    QString Caption;
    QString Hint;        // before FmtHint
    bool Configured = false; // a command or a hypertext
};
// The caption and hint of button Index as the tool bar shows them:
// unconfigured "f" + its number with the generic hint; a command with its
// shortcut and display title (one row: no caption, hint "key title";
// several rows: caption "key - title", hint the key); a hypertext button
// with "key <hint>".
TButtonTexts ButtonTexts(const TMdiFormState &State, int Index, const QString &GenericHint,
                         const std::function<QString(uint16_t)> &ShortCutText);

} // namespace ToolBarLayout
