// Message boxes built from the message file or from a given text.
#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/MsgsOnce.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "core/debug.h"

#include <QSet>

namespace Msgs {

namespace {

// Longer arguments are cut so that a dialog stays readable.
constexpr int MaxArgumentLength = 256;

QString WithLineBreaks(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
}

QSet<int> &NoticesShown()
{
    static QSet<int> shown;
    return shown;
}

QSet<QString> &KeyedNoticesShown()
{
    static QSet<QString> shown;
    return shown;
}

// The message's name in a caption helps only a developer.
QString DebugName(int id)
{
    return debug::DebugMode() ? QStringLiteral(" [") + MessageName(id) + QLatin1Char(']') : QString();
}

bool KindOfClass(TMessageClass cls, MDialog::TMsgDlgType &kind)
{
    switch (cls) {
    case TMessageClass::Error: kind = MDialog::mtError; return true;
    case TMessageClass::Status: kind = MDialog::mtInformation; return true;
    case TMessageClass::Warning: kind = MDialog::mtWarning; return true;
    default: return false;
    }
}

// The argument joined to a message text: in place of every "%1", or behind
// the text between " <<" and ">>" (with the message's name in debug mode).
QString WithArgument(const QString &text, const QString &arg, int id)
{
    // A caller that passes the whole message text as its argument shows it as given.
    if (!text.isEmpty() && arg.contains(text))
        return arg;
    if (arg.isEmpty())
        return text;
    if (text.contains(QLatin1String("%1"))) {
        QString replaced = text;
        return replaced.replace(QLatin1String("%1"), arg);
    }
    if (debug::DebugMode())
        return text + QStringLiteral(" <<") + arg.trimmed() + QLatin1Char(',') + MessageName(id) + QStringLiteral(">>");
    return text + QStringLiteral(" <<") + arg.trimmed() + QStringLiteral(">>");
}

} // namespace

bool MessageBox(const QString &Text)
{
    return MessageBox(Text, MDialog::mtInformation, {MDialog::mbClose}, QString());
}

bool MessageBox(const QString &Text, MDialog::TMsgDlgType DlgType, MDialog::TMsgDlgButtons Buttons,
                const QString &Caption)
{
    if (Buttons.Contains(MDialog::mbCancel) || Buttons.Contains(MDialog::mbNo))
        DlgType = MDialog::mtConfirmation;
    // The caption names the kind of box; where the log is, the log says.
    const int result = MDialog::MessageDialogRtn(WithLineBreaks(Text), Caption, 0, DlgType, Buttons);
    Services::Common.BringModalFormToFront();
    if (DlgType == MDialog::mtWarning || DlgType == MDialog::mtError)
        WinSys::StartupLogWithTime(Text);
    return result == MDialog::mrOk || result == MDialog::mrYes;
}

QString ErrMsgRtn(int Id, const QString &Arg, bool LogIt, bool ShowIt)
{
    QString arg = Arg;
    if (arg.size() > MaxArgumentLength)
        arg = arg.left(MaxArgumentLength) + QChar(0x2026);
    MDialog::TMsgDlgType kind = MDialog::mtError;
    if (!KindOfClass(GetMessageClass(Id), kind)) {
        MessageBox(QStringLiteral("***Internal Error. Incorrect message type passed to error routine: ") +
                       MessageName(Id),
                   MDialog::mtError, {MDialog::mbOK}, arg);
        return QString();
    }
    const QString caption = GetMessage(Id) + DebugName(Id);
    const QString text = WithArgument(GetMessageText(), arg, Id);
    if (ShowIt)
        MDialog::MessageDialogRtn(text, caption, 0, kind, {MDialog::mbOK});
    if (LogIt)
        WinSys::StartupLog(text);
    return text;
}

QString ErrMsgOncePerSession(int Id, const QString &Arg)
{
    const bool first = !NoticesShown().contains(Id);
    NoticesShown().insert(Id);
    return ErrMsgRtn(Id, Arg, true, first);
}

bool FirstTimeThisSession(const QString &Key)
{
    if (KeyedNoticesShown().contains(Key))
        return false;
    KeyedNoticesShown().insert(Key);
    return true;
}

void ForgetNoticesShown()
{
    NoticesShown().clear();
    KeyedNoticesShown().clear();
}

QString QueryMessageText(int Id, const QString &Arg)
{
    // The first line starts the message; the rest follows it.
    QString text = GetMessage(Id);
    text += QLatin1Char(' ') + GetMessageText();
    if (Id == QueryResetProgram)
        text.replace(QLatin1String(" Yes "), QLatin1String(" OK "));
    if (!Arg.isEmpty())
        text += QStringLiteral(" <<") + Arg.trimmed() + QStringLiteral(">>");
    return text;
}

bool QueryMessage(int Id, const QString &Arg, int HelpId)
{
    if (GetMessageClass(Id) != TMessageClass::Query)
        IOLib::SignalContinue(QStringLiteral("Msgs:Query - MessageType Error for: ") + MessageName(Id));
    const QString confirm = MdiForm && !MdiForm->MsgDlgConfirm.isEmpty() ? MdiForm->MsgDlgConfirm
                                                                          : QStringLiteral("Confirm");
    const QString caption = confirm + DebugName(Id);
    const QString text = QueryMessageText(Id, Arg);
    return MDialog::MessageDialogRtn(text, caption, HelpId, MDialog::mtConfirmation, {MDialog::mbOK}) ==
           MDialog::mrYes;
}

} // namespace Msgs
