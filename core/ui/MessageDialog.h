#pragma once
// The program's own message dialog (TMessageDialog) and the widget form of
// the dialog service that shows every message dialog and message box in it.
// The dialog sizes itself to its text, takes its button captions from the
// message file, names the start-up log in its caption and stays on top.
#include "platform/Dialogs.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class TMessageDialog : public QDialog {
    Q_OBJECT

public:
    explicit TMessageDialog(QWidget *parent = nullptr);
    ~TMessageDialog() override;

    // Lays the dialog out for Text and the request's kind and buttons.
    void FormInit(const Platform::TDialogRequest &Request);

    // The modal result of the button pressed (6 first, 7 second, 2 none).
    int ModalResultOfButtons() const { return modalResult_; }

    QFrame *Panel1 = nullptr;
    QLabel *Image = nullptr;
    QLabel *FormText = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdNo = nullptr;
    QPushButton *CmdHelp = nullptr;
    QTimer *BringToFrontTimer = nullptr;
    int HelpID = 0;
    // The window the dialog stands over (its transient parent) when that is
    // not its owner: the tool window the user was working in. The owner keeps
    // the dialog alive; this window only tells the window manager where the
    // dialog belongs, so that the tool window is not covered by the main one.
    QPointer<QWidget> ShownOver;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CmdOKClick();
    void CmdNoClick();
    void CmdHelpClick();
    void BringToFrontTimerTimer();

    int modalResult_ = 2;
    // A question whose default answer is No or Cancel: Return presses CmdNo.
    bool noByDefault_ = false;
};

// Shows message dialogs and message boxes in TMessageDialog; the system's
// own error box stays with the plain widget form.
class TMessageDialogService : public Platform::TDialogService {
public:
    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override;
};
