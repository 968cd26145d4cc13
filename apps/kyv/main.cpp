// Kyv: the full study program.
//
// KYV_DIALOG_ANSWERS, when set, answers every dialog from a comma-separated
// list of buttons ("Yes,No,OK") instead of showing it: batch and automatic
// runs, and tests that drive two copies of the program.
#include "apps/kyv/DefaultLibrary.h"
#include "apps/kyv/KyvApplication.h"
#include "apps/kyv/KyvInstall.h"
#include "apps/kyv/KyvStart.h"
#include "apps/kyv/ScriptedAnswers.h"
#include "apps/kyv/StartPassage.h"
#include "core/multinst.h"
#include "core/WinSysLog.h"
#include "core/ui/MessageDialog.h"
#include "install/Uninstall.h"
#include "platform/Dialogs.h"
#include "platform/SessionBus.h"
#include "platform/Termination.h"
#include "shell/ui/Quorvel.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <memory>

namespace {

// "/regserver" and "/unregserver" registered the automation server with the
// system elsewhere; here the object is offered on the session bus while the
// program runs, so an installer that still passes them is done at once.
bool IsRegistrationSwitch(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.compare(QLatin1String("/regserver"), Qt::CaseInsensitive) == 0 ||
            argument.compare(QLatin1String("/unregserver"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (IsRegistrationSwitch(argc, argv))
        return 0;
    if (DefaultLibrary::IsCompileSwitch(argc, argv))
        return DefaultLibrary::RunCompileSwitch(argc, argv);
    // The automation object and the accessibility bridge use a session bus
    // the desktop runs; without one, none is started for them.
    Platform::SessionBus::KeepFromLaunching();
    TKyvApplication app(argc, argv);
    // Qt's raster engine splits a large fill over its global thread pool,
    // which starts one thread per core (each with its own stack and heap
    // arena) at the first paint; the program's own work runs in pools of its
    // own, and its windows' fills gain nothing from more than two threads.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(qMin(pool->maxThreadCount(), 2));
    DefaultLibrary::SetCompileProgram(QCoreApplication::applicationFilePath());

    std::unique_ptr<Platform::TDialogService> dialogs;
    if (qEnvironmentVariableIsSet("KYV_DIALOG_ANSWERS"))
        dialogs = std::make_unique<TLoggedScriptedDialogs>(qEnvironmentVariable("KYV_DIALOG_ANSWERS"));
    else
        dialogs = std::make_unique<TMessageDialogService>();
    Platform::SetDialogService(dialogs.get());
    KyvInstall::InstallServices();
    // Set-up leaves a copy of the program as the uninstaller: under that
    // name it removes the installation and nothing else.
    if (Uninstall::IsUninstaller(QCoreApplication::applicationFilePath())) {
        const int removed = Uninstall::Run(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        Platform::SetDialogService(nullptr);
        return removed;
    }

    std::unique_ptr<TMdiForm> mainForm;
    Platform::InstallTerminationHandler([&mainForm] {
        if (mainForm && mainForm->isVisible())
            mainForm->close();
        else
            QCoreApplication::quit();
    });

    const int code = Initial::ProgramEntry([&mainForm] {
        DefaultLibrary::EnsureKingJamesBible();
        KyvInstall::InstallBeforeMainWindow();
        mainForm = std::make_unique<TMdiForm>();
        KyvInstall::InstallMainWindow(*mainForm);
        QObject::connect(mainForm.get(), &TMdiForm::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        StartPassage::OpenWhenShown();
        KyvInstall::CheckHooksWhenShown();
    });

    KyvInstall::UninstallMainWindow();
    mainForm.reset();
    multinst::ReleaseInstance();
    Platform::SetDialogService(nullptr);
    return code;
}
