/*
 * Gives the file layer an event pump, a permission test and a question box, each a thin step onto
 * Qt or the platform's dialog service.
 */
#include "core/FoundationStandIns.h"

#include "core/KyvTypes.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StandIn {

void ProcessMessages()
{
    // Without an application object there is no event queue to run.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

namespace {
QString g_udPath;
}

bool IsFileReadWriteAccessRights(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A missing file passes, so a caller about to create it is not stopped.
    return !info.exists() || (info.isReadable() && info.isWritable());
}

bool MessageBoxOkCancel(const QString &caption, const QString &text)
{
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = caption;
    request.Text = text;
    request.Buttons = Platform::dbOK | Platform::dbCancel;
    return Platform::Dialogs().Show(request) == Platform::dbOK;
}

} // namespace StandIn
