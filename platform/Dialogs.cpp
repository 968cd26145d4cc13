/*
 * Sends dialog requests to the installed service, or to a scripted fallback that does not wait for
 * anyone. The installed service is a single pointer that is not owned here. The scoped helper
 * saves that pointer and puts it back, so nested scopes must end in the reverse order of their
 * start.
 */
#include "platform/Dialogs.h"

namespace Platform {

namespace {

struct TButtonName {
    TDialogButton Button;
    const char *Name;
};

// Also the order in which a request without a default button picks one.
constexpr TButtonName ButtonNames[] = {
    {dbOK, "OK"},          {dbYes, "Yes"},     {dbNo, "No"},         {dbCancel, "Cancel"},
    {dbAbort, "Abort"},    {dbRetry, "Retry"}, {dbIgnore, "Ignore"}, {dbAll, "All"},
    {dbNoToAll, "NoToAll"}, {dbYesToAll, "YesToAll"}, {dbHelp, "Help"},
};

TDialogService *installed = nullptr;

} // namespace

TDialogService::~TDialogService() = default;

// With No and Cancel offered and no default set, the answer is No, because it stands earlier in
// the table. A request without a known button gives OK.
TDialogButton DefaultAnswer(const TDialogRequest &request)
{
    if (request.DefaultButton != dbNone)
        return request.DefaultButton;
    for (const TButtonName &b : ButtonNames)
        if (request.Buttons & b.Button)
            return b.Button;
    return dbOK;
}

QString ButtonName(TDialogButton button)
{
    for (const TButtonName &b : ButtonNames)
        if (b.Button == button)
            return QString::fromLatin1(b.Name);
    return QStringLiteral("None");
}

TDialogButton ButtonFromName(const QString &name)
{
    for (const TButtonName &b : ButtonNames)
        if (name.trimmed().compare(QLatin1String(b.Name), Qt::CaseInsensitive) == 0)
            return b.Button;
    return dbNone;
}

// A caption that already begins with the program's name is used alone, so the name does not appear
// twice. A Custom request without a caption shows just the program's name.
QString DialogTitle(const QString &program, const TDialogRequest &request)
{
    QString kind = request.Caption.trimmed();
    if (kind.isEmpty()) {
        switch (request.Type) {
        case TDialogType::Warning: kind = QStringLiteral("Warning"); break;
        case TDialogType::Error: kind = QStringLiteral("Error"); break;
        case TDialogType::Information: kind = QStringLiteral("Information"); break;
        case TDialogType::Confirmation: kind = QStringLiteral("Confirm"); break;
        case TDialogType::Custom: break;
        }
    }
    if (program.isEmpty() || kind.startsWith(program))
        return kind.isEmpty() ? program : kind;
    return kind.isEmpty() ? program : program + QStringLiteral(" - ") + kind;
}

TScriptedDialogs::TScriptedDialogs(const QList<TDialogButton> &answers) : answers_(answers.begin(), answers.end()) {}

// An empty script leaves the queue empty, so requests then get their default answers.
std::unique_ptr<TScriptedDialogs> TScriptedDialogs::FromScript(const QString &script)
{
    auto dialogs = std::make_unique<TScriptedDialogs>();
    for (const QString &name : script.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (TDialogButton b = ButtonFromName(name); b != dbNone)
            dialogs->Queue(b);
    return dialogs;
}

// The request is recorded before an answer is chosen, so Shown also lists those answered by
// default.
TDialogButton TScriptedDialogs::Show(const TDialogRequest &request)
{
    shown_.append(request);
    if (answers_.empty())
        return DefaultAnswer(request);
    TDialogButton answer = answers_.front();
    answers_.pop_front();
    return answer;
}

TDialogService &Dialogs()
{
    static TScriptedDialogs fallback;
    return installed ? *installed : fallback;
}

void SetDialogService(TDialogService *service) { installed = service; }
TDialogService *InstalledDialogService() { return installed; }

// The previous service is read in the initialiser list, before the body installs the new one.
TScopedScriptedDialogs::TScopedScriptedDialogs(const QList<TDialogButton> &answers)
    : dialogs_(answers), previous_(InstalledDialogService())
{
    SetDialogService(&dialogs_);
}

TScopedScriptedDialogs::~TScopedScriptedDialogs() { SetDialogService(previous_); }

} // namespace Platform
