/*
 * Lets one copy of the program run per user data folder by claiming a name built from the title
 * and that folder. InitialMultInst drops an earlier claim, builds the name and its guard, and then
 * either claims the name or, when another copy holds it, asks the user whether to end this one. A
 * first copy keeps the guard alive and answers focus requests by bringing its main window forward.
 * Name, guard, connection and failure flag are shared by the functions here, so KyvTypes::UDPath
 * must be set before the name is built.
 */
#include "core/multinst.h"

#include "core/Initial.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "platform/SingleInstance.h"

#include <QObject>

#include <memory>

namespace multinst {

const QString QuestionText = QStringLiteral(
    "Two copies of Valdrune are running. Important user data may be lost if you do not shut down this copy. "
    "Do you wish to shut it down?");
const QString QuestionCaption = QStringLiteral("Valdrune");

namespace {

QString instanceName;
std::unique_ptr<Platform::TSingleInstance> guard;
QMetaObject::Connection subclass;
bool claimFailed = false;

// What the first copy does when a second copy asks it to come forward.
void NewWndProc()
{
    // A request can arrive while there is no main window; it is then dropped.
    if (!MdiForm)
        return;
    MdiForm->BringToFrontForSecondCopy();
    MdiForm->SignalMultiInstance();
}

void SubClassApplication()
{
    subclass = QObject::connect(guard.get(), &Platform::TSingleInstance::FocusRequested, guard.get(), &NewWndProc);
}

void DoFirstInstance()
{
    // Connected before the claim, so a request that comes as soon as the name is taken finds its
    // handler.
    SubClassApplication();
    claimFailed = guard->Claim() != Platform::TSingleInstance::TClaim::Claimed;
}

// Asks whether this second copy should shut down; on Yes tells the first copy
// to come forward. True when this copy is to end.
bool BroadcastFocusMessage()
{
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = QuestionCaption;
    request.Text = QuestionText;
    request.Buttons = Platform::dbYes | Platform::dbNo;
    if (Platform::Dialogs().Show(request) != Platform::dbYes)
        return false;
    guard->BroadcastFocus();
    Services::Application.Terminate();
    return true;
}

bool InitInstance()
{
    if (guard->IsHeldByOther())
        return BroadcastFocusMessage();
    DoFirstInstance();
    // A failed claim with no other holder falls through: this copy runs on and ClaimFailed stays
    // true.
    if (claimFailed && guard->IsHeldByOther())
        return BroadcastFocusMessage(); // another copy took the name meanwhile
    return false;
}

} // namespace

QString InstanceName()
{
    // With UDPath "/home/a/" the name ends in "_home_a_".
    QString folder = KyvTypes::UDPath;
    folder.replace(QLatin1Char('/'), QLatin1Char('_'));
    return Initial::ApplicationTitle() + folder;
}

QString CurrentInstanceName() { return instanceName; }
bool HoldsInstanceName() { return guard && guard->IsClaimed(); }
bool ClaimFailed() { return claimFailed; }

bool InitialMultInst()
{
    ReleaseInstance();
    instanceName = InstanceName();
    guard = std::make_unique<Platform::TSingleInstance>(instanceName);
    return InitInstance();
}

void FinalizeMultInst()
{
    if (subclass)
        QObject::disconnect(subclass);
    subclass = {};
}

void ReleaseInstance()
{
    // Disconnects while the guard still exists. instanceName is kept, so CurrentInstanceName still
    // answers afterwards.
    FinalizeMultInst();
    guard.reset();
    claimFailed = false;
}

} // namespace multinst
