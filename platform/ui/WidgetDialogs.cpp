#include "platform/ui/WidgetDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace Platform {

namespace {

struct TButtonMap {
    TDialogButton Ours;
    QMessageBox::StandardButton Qt;
};

constexpr TButtonMap Buttons[] = {
    {dbOK, QMessageBox::Ok},           {dbCancel, QMessageBox::Cancel},     {dbYes, QMessageBox::Yes},
    {dbNo, QMessageBox::No},           {dbAbort, QMessageBox::Abort},       {dbRetry, QMessageBox::Retry},
    {dbIgnore, QMessageBox::Ignore},   {dbAll, QMessageBox::YesToAll},      {dbNoToAll, QMessageBox::NoToAll},
    {dbYesToAll, QMessageBox::YesToAll}, {dbHelp, QMessageBox::Help},
};

QMessageBox::Icon IconOf(TDialogType type)
{
    switch (type) {
    case TDialogType::Warning: return QMessageBox::Warning;
    case TDialogType::Error: return QMessageBox::Critical;
    case TDialogType::Information: return QMessageBox::Information;
    case TDialogType::Confirmation: return QMessageBox::Question;
    case TDialogType::Custom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TDialogButton TWidgetDialogs::Show(const TDialogRequest &request)
{
    // The system's own error box has no owner window; the others sit over
    // the active window.
    QWidget *owner = request.Kind == TDialogKind::SystemErrorBox ? nullptr : QApplication::activeWindow();
    QMessageBox box(IconOf(request.Type), DialogTitle(QGuiApplication::applicationDisplayName(), request), request.Text,
                    QMessageBox::NoButton, owner);
    // Texts carry file names and arguments as typed: never read as markup.
    box.setTextFormat(Qt::PlainText);
    for (const TButtonMap &b : Buttons)
        if ((request.Buttons & b.Ours) && !(b.Ours == dbAll && (request.Buttons & dbYesToAll)))
            box.addButton(b.Qt);
    for (const TButtonMap &b : Buttons)
        if (b.Ours == DefaultAnswer(request))
            box.setDefaultButton(b.Qt);
    const int pressed = box.exec();
    for (const TButtonMap &b : Buttons)
        if (b.Qt == pressed)
            return b.Ours;
    // Closed with Esc or the window's close button: the escape answer.
    if (request.Buttons & dbCancel)
        return dbCancel;
    if (request.Buttons & dbNo)
        return dbNo;
    return dbOK;
}

} // namespace Platform
