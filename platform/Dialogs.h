#pragma once
// The dialog service: every question, message box and error dialog of the
// program goes through it. The widget form (platform/ui/WidgetDialogs.h)
// shows real dialogs; the scripted form answers from a queue, so tests,
// batch runs and automatic runs never block on a modal box.
#include <QList>
#include <QString>

#include <deque>
#include <memory>

namespace Platform {

// The kind of box: the program's own message dialog, the message box of the
// message layer, or the operating system's own box for system errors.
enum class TDialogKind { MessageDialog, MessageBox, SystemErrorBox };

enum class TDialogType { Warning, Error, Information, Confirmation, Custom };

// Buttons, and the answers a dialog gives (the button pressed).
enum TDialogButton : unsigned {
    dbNone = 0,
    dbOK = 1u << 0,
    dbCancel = 1u << 1,
    dbYes = 1u << 2,
    dbNo = 1u << 3,
    dbAbort = 1u << 4,
    dbRetry = 1u << 5,
    dbIgnore = 1u << 6,
    dbAll = 1u << 7,
    dbNoToAll = 1u << 8,
    dbYesToAll = 1u << 9,
    dbHelp = 1u << 10,
};
using TDialogButtons = unsigned;

struct TDialogRequest {
    TDialogKind Kind = TDialogKind::MessageDialog;
    TDialogType Type = TDialogType::Information;
    QString Caption;
    QString Text;
    TDialogButtons Buttons = dbOK;
    TDialogButton DefaultButton = dbNone; // dbNone: the first of Buttons
    int HelpTopic = 0;                    // 0: no help topic
    // An agreement only a person may give (the licence at first start): a
    // scripted answer of a batch run does not count for it.
    bool PersonOnly = false;
};

// The button that a request's default answer is: DefaultButton when set,
// otherwise the first button in the order OK, Yes, No, Cancel, ...
TDialogButton DefaultAnswer(const TDialogRequest &request);

// The name of a button as scripts and logs spell it ("OK", "Yes", "No", ...);
// ButtonFromName gives dbNone for an unknown name (case is ignored).
QString ButtonName(TDialogButton button);
TDialogButton ButtonFromName(const QString &name);

// The title bar of a dialog: the program's name and the kind of box (the
// request's caption, or the word for its type when it has none), e.g.
// "Valdrune - Save Failed". Paths and internal names stay out of it.
QString DialogTitle(const QString &program, const TDialogRequest &request);

class TDialogService {
public:
    virtual ~TDialogService();
    // Shows the request and waits for the answer.
    virtual TDialogButton Show(const TDialogRequest &request) = 0;
};

// Answers from a queue of buttons; with the queue empty, gives each request's
// default answer. Keeps every request it was shown, in order.
class TScriptedDialogs : public TDialogService {
public:
    TScriptedDialogs() = default;
    explicit TScriptedDialogs(const QList<TDialogButton> &answers);
    // Parses "Yes,No,OK"; unknown names are skipped.
    static std::unique_ptr<TScriptedDialogs> FromScript(const QString &script);

    void Queue(TDialogButton answer) { answers_.push_back(answer); }
    TDialogButton Show(const TDialogRequest &request) override;
    const QList<TDialogRequest> &Shown() const { return shown_; }
    int Pending() const { return int(answers_.size()); }

private:
    std::deque<TDialogButton> answers_;
    QList<TDialogRequest> shown_;
};

// The service in use. Until one is installed, a scripted service with an
// empty queue answers (so code without a display never blocks).
TDialogService &Dialogs();
// Installs a service; the caller keeps ownership and must uninstall it
// (SetDialogService(nullptr)) before destroying it.
void SetDialogService(TDialogService *service);
TDialogService *InstalledDialogService();

// Installs, for its lifetime, a scripted service (for tests).
class TScopedScriptedDialogs {
public:
    explicit TScopedScriptedDialogs(const QList<TDialogButton> &answers = {});
    ~TScopedScriptedDialogs();
    TScriptedDialogs &operator*() { return dialogs_; }
    TScriptedDialogs *operator->() { return &dialogs_; }

private:
    TScriptedDialogs dialogs_;
    TDialogService *previous_;
};

} // namespace Platform
