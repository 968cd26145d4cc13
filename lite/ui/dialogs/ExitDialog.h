#pragma once
// The shape the reader's list dialogs share (book, library, item picker,
// picture): a base panel over the whole form, the dialog's own controls, and
// an action panel at the bottom with one Exit button. Every control is placed
// from the dialog's design table (420 x 645) whenever the main window's size
// changes; Enter and Escape both act as Exit.
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/user/Forms_Modal.h"

class QPushButton;

class TExitDialog : public TModalDialog {
public:
    // Name is the form's object name; Rows the design rectangles of the
    // dialog's own controls (Forms_Modal::DialogTable adds the rest);
    // Caption the message whose line 0 is the form's title.
    TExitDialog(QWidget *owner, const char *name, const FM::TRescaleTable &rows, int captionMessage);
    void FormResize() override;
    virtual void CmdExitClick() = 0;

    QWidget *BasePanel = nullptr;
    QWidget *ActionPanel = nullptr;
    QPushButton *CmdExit = nullptr;
    TResizeInfo ResizeInfo;

protected:
    // Called at the end of the derived form's constructor, once its controls exist.
    void FinishCreate();
    void keyPressEvent(QKeyEvent *event) override;

private:
    FM::TRescaleTable table_;
};
