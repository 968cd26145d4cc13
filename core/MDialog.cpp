/*
 * Turns a message into a request for the dialog service, shows it and maps the button pressed back
 * to a modal result. One function-local static holds the active flag, the last result and the
 * handler that raises the dialog, so other code can ask about or raise a dialog while
 * MessageDialogRtn waits in Show.
 */
#include "core/MDialog.h"

#include "core/Msgs.h"

namespace MDialog {

namespace {

struct TDialogState {
    bool Active = false;
    int LastResult = mrNone;
    std::function<void()> BringToFront;
};

TDialogState &State()
{
    static TDialogState state;
    return state;
}

Platform::TDialogType DialogTypeOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return Platform::TDialogType::Warning;
    case mtError: return Platform::TDialogType::Error;
    case mtInformation: return Platform::TDialogType::Information;
    case mtConfirmation: return Platform::TDialogType::Confirmation;
    case mtCustom: return Platform::TDialogType::Custom;
    }
    return Platform::TDialogType::Information;
}

} // namespace

Platform::TDialogRequest MessageDialogRequest(const QString &Text, const QString &Caption, int HelpId,
                                              TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageDialog;
    request.Type = DialogTypeOf(DlgType);
    request.Caption = Caption;
    request.Text = Text;
    request.Buttons = Platform::dbOK;
    if (DlgType == mtConfirmation) {
        // Buttons only picks the second button: a set with mbCancel gives OK and Cancel, while a
        // set without it, even mbYes with mbNo, gives OK and No. For the other types both Buttons
        // and HelpId are ignored.
        request.Buttons |= Buttons.Contains(mbCancel) ? Platform::dbCancel : Platform::dbNo;
        if (HelpId != 0) {
            request.Buttons |= Platform::dbHelp;
            request.HelpTopic = HelpId;
        }
    }
    return request;
}

int ResultOfAnswer(Platform::TDialogButton Answer)
{
    switch (Answer) {
    // OK counts as Yes, so a plain message confirmed with OK returns 6, not mrOk.
    case Platform::dbOK:
    case Platform::dbYes: return mrYes;
    case Platform::dbNo:
    case Platform::dbCancel: return mrNo;
    default: return mrCancel;
    }
}

int MessageDialogRtn(const QString &Text, const QString &Caption, int HelpId, TMsgDlgType DlgType,
                     TMsgDlgButtons Buttons)
{
    Msgs::ClearExcessMessageLines();
    TDialogState &state = State();
    // A message raised while another is showing must not clear the outer one's flag, so the
    // earlier value is put back: true after a nested call, false after the outermost.
    const bool outerActive = state.Active;
    state.Active = true;
    const Platform::TDialogButton answer =
        Platform::Dialogs().Show(MessageDialogRequest(Text, Caption, HelpId, DlgType, Buttons));
    state.Active = outerActive;
    state.LastResult = ResultOfAnswer(answer);
    return state.LastResult;
}

bool IsMessageDialogActive()
{
    return State().Active;
}

void BringToFrontMessageDialog()
{
    if (State().Active && State().BringToFront)
        State().BringToFront();
}

int LastResult()
{
    return State().LastResult;
}

void SetBringToFrontHandler(std::function<void()> Handler)
{
    State().BringToFront = std::move(Handler);
}

} // namespace MDialog
