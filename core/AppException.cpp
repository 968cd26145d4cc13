#include "core/AppException.h"

#include "platform/Dialogs.h"

namespace AppException {

namespace {

THandler &CurrentHandler()
{
    static THandler handler;
    return handler;
}

} // namespace

void SetHandler(THandler Handler) { CurrentHandler() = std::move(Handler); }

void Show(const QString &Message)
{
    try {
        Platform::TDialogRequest request;
        request.Kind = Platform::TDialogKind::MessageDialog;
        request.Type = Platform::TDialogType::Error;
        request.Caption = QStringLiteral("Error");
        request.Text = Message;
        request.Buttons = Platform::dbOK;
        Platform::Dialogs().Show(request);
    } catch (...) {
        // An error inside the error box itself has nowhere left to go.
    }
}

void Handle(const QString &Message)
{
    // A copy: the handler may set another while it runs.
    const THandler handler = CurrentHandler();
    if (!handler) {
        Show(Message);
        return;
    }
    try {
        handler(Message);
    } catch (...) {
    }
}

} // namespace AppException
