/*
 * Gives a modal dialog with a single exit button its controls, layout and key handling. The
 * constructor loads the layout table and builds the controls; FinishCreate then covers the main
 * window and scales to that table, and FormResize scales again later.
 */
#include "lite/ui/dialogs/ExitDialog.h"

#include "lite/data/core/SysMessages.h"

#include <QKeyEvent>
#include <QPushButton>

TExitDialog::TExitDialog(QWidget *owner, const char *name, const FM::TRescaleTable &rows, int captionMessage)
    : TModalDialog(owner)
{
    table_ = Forms_Modal::DialogTable(name, "BasePanel", rows, false);
    hide();
    setObjectName(QLatin1String(name));
    setAutoFillBackground(true);
    setWindowTitle(SysMessages::GetMessageLine(captionMessage, 0));
    BasePanel = Forms_Modal::MakeControl<QWidget>(this, "BasePanel");
    ActionPanel = Forms_Modal::MakeActionPanel(BasePanel, nullptr, CmdExit);
    QObject::connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
}

void TExitDialog::FinishCreate()
{
    float scaleWidth = 1, scaleHeight = 1;
    Forms_Modal::FormCoverMainWindow(this);
    Forms_Modal::RescaleDialog(this, BasePanel, table_, scaleWidth, scaleHeight);
    FM::SetFormDefaults(this, ResizeInfo);
}

void TExitDialog::FormResize()
{
    float scaleWidth = 1, scaleHeight = 1;
    // The defaults are set anew only when ResizeDialog reports true.
    if (Forms_Modal::ResizeDialog(this, ResizeInfo, BasePanel, table_, scaleWidth, scaleHeight))
        FM::SetFormDefaults(this, ResizeInfo);
}

void TExitDialog::keyPressEvent(QKeyEvent *event)
{
    // CmdExit fills both button arguments; keys the helper does not handle go to the base class.
    if (!Forms_Modal::DialogKeyPress(event, CmdExit, CmdExit))
        TModalDialog::keyPressEvent(event);
}
