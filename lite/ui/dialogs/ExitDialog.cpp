#include "lite/ui/dialogs/ExitDialog.h"

#include "lite/data/core/SysMessages.h"

#include <QKeyEvent>
#include <QPushButton>

TExitDialog::TExitDialog(QWidget *owner, const char *name, const FM::TRescaleTable &table, int captionMessage)
    : TModalDialog(owner), table_(table)
{
    hide();
    setObjectName(QLatin1String(name));
    setAutoFillBackground(true);
    setWindowTitle(SysMessages::GetMessageLine(captionMessage, 0));
    BasePanel = Forms_Modal::MakeControl<QWidget>(this, "BasePanel");
    ActionPanel = Forms_Modal::MakeControl<QWidget>(BasePanel, "ActionPanel");
    CmdExit = Forms_Modal::MakeControl<QPushButton>(ActionPanel, "CmdExit");
    CmdExit->setText(Forms_Modal::ButtonCaption(2));
    QObject::connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
}

void TExitDialog::FinishCreate()
{
    Forms_Modal::FormCoverMainWindow(this);
    Rescale();
    FM::SetFormDefaults(this, ResizeInfo);
}

void TExitDialog::Rescale()
{
    float scaleWidth = 1, scaleHeight = 1;
    BasePanel->setGeometry(0, 0, width(), height());
    Forms_Modal::PlaceControls(this, table_, scaleWidth, scaleHeight);
}

void TExitDialog::FormResize()
{
    Forms_Modal::FormCoverMainWindow(this);
    if (FM::FMFormResize(this, ResizeInfo)) {
        Rescale();
        FM::SetFormDefaults(this, ResizeInfo);
    }
}

void TExitDialog::keyPressEvent(QKeyEvent *event)
{
    if (!Forms_Modal::DialogKeyPress(event, CmdExit, CmdExit))
        TModalDialog::keyPressEvent(event);
}
