#pragma once
// What the wiring tests share: the list of hooks allowed on their stand-in,
// a scratch installation for a main window built in the test, and a form
// seen as a command opens it.
#include "platform/Dialogs.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>

class QAction;
class QRect;
class QWidget;

namespace KyvWiring {

// One line of AllowedStandIns.txt: "<hook name> <label>", the label being
// "platform" (a platform limit) or a subsystem number.
struct TAllowedStandIn {
    QString Hook;
    QString Label;
    int Line = 0;
};

inline constexpr const char *PlatformLimitLabel = "platform";

QString AllowedStandInsFile();
// The list's lines; a malformed line is reported in Error with its number.
QList<TAllowedStandIn> ReadAllowedStandIns(QString *Error);
QSet<QString> AllowedHookNames(QString *Error);
// Why a line may stay: empty when its label allows it, else the reason it
// may not. Only platform limits stay, and the installation's own hooks (11)
// until its open issue installs them.
QString DisallowedLabelReason(const TAllowedStandIn &Entry);

// Program, user and shared folders under Root, the shipped message files,
// the interface language English, dialogs answered from an empty queue; all
// put back at the end.
class TScratchProgram {
public:
    explicit TScratchProgram(const QString &Root);
    ~TScratchProgram();
    TScratchProgram(const TScratchProgram &) = delete;
    TScratchProgram &operator=(const TScratchProgram &) = delete;
    Platform::TScriptedDialogs &Dialogs() { return *dialogs_; }

private:
    struct TSaved;
    std::unique_ptr<TSaved> saved_;
    Platform::TScopedScriptedDialogs dialogs_;
};

// A user data folder for a copy of kyv started as a process under
// XDG_DATA_HOME DataHome: the compiled King James Bible of this build tree
// as its default library, the first-start notice accepted, and IniRegistry
// as the [Registry] section's lines of User.Ini. Error says what failed.
bool PrepareUserFolder(const QString &DataHome, const QByteArray &IniRegistry, QString *Error);
QString StartupLogOf(const QString &DataHome);

// Triggers Item and returns the class name of the form it opened (modal or
// not), closing that form again; empty when no form opened. Inspect, when
// given, sees the form shown before it closes.
QString FormOpenedBy(QAction &Item, const std::function<void(QWidget *Form)> &Inspect = {});

// What a user meets in a form: each line a fault (not owned by Main, not
// transient for it, outside Screen, a visible button with no name a screen
// reader could speak).
QStringList FormFaults(const QWidget *Form, const QWidget *Main, const QRect &Screen);

} // namespace KyvWiring
