#pragma once
// The program's own message dialog (unit MDialog): every message, warning,
// error and yes/no question appears in it. The dialog itself is the widget
// form of the dialog service (core/ui/MessageDialog.h); this unit builds the
// request, keeps the active-dialog state and turns the answer into the modal
// result the callers expect.
#include "core/SetOf.h"
#include "platform/Dialogs.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace MDialog {

// Dialog kinds and buttons as the class library numbers them.
enum TMsgDlgType : uint8_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
enum TMsgDlgBtn : uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose,
};
using TMsgDlgButtons = TSetOf<TMsgDlgBtn, 12>;

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6; // the first button
constexpr int mrNo = 7;  // the second button

// The request the dialog service is given: the buttons are those the dialog
// shows (a question has OK and No, or OK and Cancel; Help when it has a help
// topic), so a scripted answer can name them.
Platform::TDialogRequest MessageDialogRequest(const QString &Text, const QString &Caption, int HelpId,
                                              TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The modal result of a dialog-service answer: 6 for the first button, 7 for
// the second, 2 when the dialog was closed without either.
int ResultOfAnswer(Platform::TDialogButton Answer);

// Shows the message dialog and returns the modal result of the button
// pressed; resets the message reading cursor first.
int MessageDialogRtn(const QString &Text, const QString &Caption, int HelpId, TMsgDlgType DlgType,
                     TMsgDlgButtons Buttons);
// True from MessageDialogRtn until its dialog has closed.
bool IsMessageDialogActive();
// Brings an active message dialog to the front.
void BringToFrontMessageDialog();
// The result of the last button pressed.
int LastResult();

// The widget form registers how to bring its dialog to the front.
void SetBringToFrontHandler(std::function<void()> Handler);

} // namespace MDialog
