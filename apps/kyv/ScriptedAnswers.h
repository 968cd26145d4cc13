#pragma once
// KYV_DIALOG_ANSWERS: batch and automatic runs answer the program's dialogs
// from a comma-separated list of buttons ("Yes,No,OK") instead of showing
// them. Each answer is logged with where it came from.
//
// The licence at first start is an agreement of a person: the variable never
// gives it. It is accepted when the administrator has set the [Registry] key
// LicenceAcceptedKey of User.Ini to "1"; otherwise it is shown to a person
// when there is a screen, and declined (logged) when there is none.
#include "platform/Dialogs.h"

#include <QString>

#include <memory>

inline const QString LicenceAcceptedKey = QStringLiteral("LicenceAcceptedByAdministrator");

class TLoggedScriptedDialogs : public Platform::TDialogService {
public:
    explicit TLoggedScriptedDialogs(const QString &script);
    ~TLoggedScriptedDialogs() override;
    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override;

private:
    Platform::TDialogButton AskPerson(const Platform::TDialogRequest &request);

    std::unique_ptr<Platform::TScriptedDialogs> answers_;
    std::unique_ptr<Platform::TDialogService> person_;
};
