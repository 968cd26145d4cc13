/*
 * Sorts dialog requests by PersonOnly: those go through AskPerson, the rest to the script parsed
 * at construction. Both ways end in LogAnswer before the button is returned, so the start-up log
 * shows which source decided.
 */
#include "apps/kyv/ScriptedAnswers.h"

#include "core/WinSysLog.h"
#include "core/ui/MessageDialog.h"
#include "shell/Configur.h"

#include <QGuiApplication>

namespace {

void LogAnswer(const Platform::TDialogRequest &request, Platform::TDialogButton answer, const QString &source)
{
    WinSys::StartupLog(QStringLiteral("Dialog \"") + request.Caption + QStringLiteral("\" answered ") +
                       Platform::ButtonName(answer) + QStringLiteral(" (") + source + QStringLiteral("): ") +
                       request.Text);
}

// Goes by Qt's platform name: any name but these two, even an empty one, counts as a screen.
bool HasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

TLoggedScriptedDialogs::TLoggedScriptedDialogs(const QString &script)
    : answers_(Platform::TScriptedDialogs::FromScript(script))
{
}

TLoggedScriptedDialogs::~TLoggedScriptedDialogs() = default;

Platform::TDialogButton TLoggedScriptedDialogs::AskPerson(const Platform::TDialogRequest &request)
{
    // Comes before the screen test, so the key settles the request even where a person could be
    // asked. Yes|No gives Yes; OK|Cancel, without a Yes bit, gives OK.
    if (Configur::IniRegistryFlag(LicenceAcceptedKey)) {
        const Platform::TDialogButton answer = (request.Buttons & Platform::dbYes) ? Platform::dbYes : Platform::dbOK;
        LogAnswer(request, answer, QStringLiteral("[Registry] ") + LicenceAcceptedKey);
        return answer;
    }
    if (HasScreen()) {
        // Made at the first request that needs it, then kept for later ones.
        if (!person_)
            person_ = std::make_unique<TMessageDialogService>();
        const Platform::TDialogButton answer = person_->Show(request);
        LogAnswer(request, answer, QStringLiteral("by the user"));
        return answer;
    }
    // Yes|No gives No; a request without No gives Cancel.
    const Platform::TDialogButton answer = (request.Buttons & Platform::dbNo) ? Platform::dbNo : Platform::dbCancel;
    LogAnswer(request, answer,
              QStringLiteral("no screen; KYV_DIALOG_ANSWERS does not accept it, the [Registry] key ") +
                  LicenceAcceptedKey + QStringLiteral("=1 does"));
    return answer;
}

Platform::TDialogButton TLoggedScriptedDialogs::Show(const Platform::TDialogRequest &request)
{
    // Must return before answers_ is reached, or a scripted Yes could stand for a person's
    // consent.
    if (request.PersonOnly)
        return AskPerson(request);
    const Platform::TDialogButton answer = answers_->Show(request);
    LogAnswer(request, answer, QStringLiteral("from KYV_DIALOG_ANSWERS"));
    return answer;
}
