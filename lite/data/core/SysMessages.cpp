#include "lite/data/core/SysMessages.h"

#include "lite/data/core/Global.h"
#include "platform/Dialogs.h"

namespace SysMessages {

namespace {

QString BoxText(const QString &text, const QString &heading)
{
    return heading == QLatin1String("*") ? text : heading + QStringLiteral("\r\n\r\n") + text;
}

} // namespace

void ShowMessage(const QString &text, const QString &heading)
{
    Global::TRoutine trace("SysMessages.ShowMessage");
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Custom;
    request.Text = BoxText(text, heading);
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

} // namespace SysMessages
