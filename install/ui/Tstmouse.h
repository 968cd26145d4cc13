#pragma once
// The mouse and keyboard test form TTestMouse (unit Tstmouse). Six target
// panels count the clicks whose buttons are exactly theirs (left, right,
// both, and the three as double clicks; no keyboard modifier, no middle
// button); the keyboard panel shows each key's virtual-key code, the held
// modifiers and the character typed; the caption follows the mouse.
#include "core/VirtualKeys.h"
#include "core/ui/VBUi.h"

#include <QPointer>

#include <array>

class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;

namespace Tstmouse {
// The shift state of a mouse event as the targets compare it.
TShiftState MouseShiftState(const QMouseEvent &Event, bool DoubleClick);
// "  Key: " + code, and " [ssShift, ssAlt, ssCtrl]" for the modifiers held.
QString KeyText(int VirtualKey, TShiftState Shift);
} // namespace Tstmouse

class TTestMouse : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TTestMouse(QWidget *parent = nullptr);

    // TstLeft, TstRight, tstLeftRight, TstLeftDbl, TstRightDbl, tstLeftRightDbl.
    std::array<QFrame *, 6> Targets{};
    // Their counter panels.
    std::array<QLabel *, 6> Counters{};
    QLabel *tstKeyBoard = nullptr;
    QFrame *Panel = nullptr;
    QPushButton *CmdOK = nullptr;   // Start Test
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    std::array<int, 6> counts{};
    QString FormCaption;

    void CmdOKClick();
    // A press (or double click) on target Index with Shift.
    void TargetMouseDown(int Index, TShiftState Shift);
    void PanelMouseMove(int X, int Y);
    void FormKeyDown(int VirtualKey, TShiftState Shift);
    void FormKeyPress(const QString &Text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QEvent *lastKey_ = nullptr;
    QPointer<QObject> lastReceiver_;
};
