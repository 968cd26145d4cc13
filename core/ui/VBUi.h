#pragma once
// Modal forms and dialog keys. Every dialog of the program is shown with
// ShowForm: modally, on the stack of open modal forms, and freed when it
// closes. The top modal form is kept in front of the main window's children
// (forms call BringToFrontRtn from their timers), and VBFormKeyDown gives
// every dialog the same keys: Enter presses OK, Esc Exit, F1 Help.
#include "core/VB.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QPushButton;
class QRect;
class QTimer;

namespace VB {

// Shows Form modally, frees it and returns null. A null Form only turns the
// bring-to-front switch on, closes the floating windows and brings the top
// modal form forward. The main window's dictionary form is shown modally
// but kept: it is not stacked and not freed.
QDialog *ShowForm(QDialog *Form);

// Runs Work with Form out of sight (a form that opens its range or
// selection dialog in its own place), then shows Form again. Form stays
// open: when ShowForm is running it, its modal loop goes on afterwards; a
// form that ShowForm does not run stays in sight under Work's dialog, since
// hiding it would end whatever loop runs it.
void StepAside(QDialog *Form, const std::function<void()> &Work);

// The open modal forms, the top (last shown) last.
const QList<QWidget *> &ModalForms();
bool IsModalForm();
// Brings the top modal form to the front when allowed; true when it did.
bool BringModalFormToFront();
// The body of a form's bring-to-front timer: restarts Timer with the
// interval below.
void BringToFrontRtn(QWidget *Form, QTimer *Timer);
// 2000 ms; tests shorten it.
int BringToFrontInterval();
void SetBringToFrontInterval(int Milliseconds);

// The main window registers its key handler for dialog keys pressed with
// Shift, Ctrl or Alt (Key a virtual-key code); none until it does.
void SetMainWindowKeyHandler(std::function<void(int &Key, Qt::KeyboardModifiers Shift)> Handler);
// Hands a key another window did not use to the main window's handler (a
// text window's function keys are menu keys); Key becomes 0 when used.
void ForwardKeyToMainWindow(int &Key, Qt::KeyboardModifiers Shift);

// Key is a virtual-key code; it becomes 0 when a button took it. Any button
// may be null; a disabled button, or one whose click nobody handles, is
// treated as missing, so the key goes on to the focused control.
void VBFormKeyDown(QAbstractButton *OkBtn, QAbstractButton *ExitBtn, QAbstractButton *HelpBtn, int &Key,
                   Qt::KeyboardModifiers Shift);

// A dialog with the program's keys: it sees every key before its controls
// (as VBFormKeyDown needs) and takes its buttons by their names "CmdOk",
// "CmdExit" (or "CmdCancel", "CmdNo") and "CmdHelp". Qt's own Enter and Esc
// handling of dialogs is left out, so a key no button takes reaches the
// focused control and nothing else.
class TVBDialog : public QDialog {
    Q_OBJECT

public:
    explicit TVBDialog(QWidget *parent = nullptr);
    ~TVBDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QAbstractButton *Button(const char *name) const;
    QAbstractButton *ExitButton() const;

    const QEvent *lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

// A button of a dialog named as the dialog keys find it ("CmdOK", ...):
// no auto-default, since Enter is the dialog's and not Qt's.
QPushButton *DialogButton(QWidget *Parent, const char *Name, const QString &Caption, const QRect &Geometry);

// The core's BringModalFormToFront hook runs the routine above.
void InstallServiceHooks();

} // namespace VB
