#include "apps/kyv/tests/WiringSupport.h"

#include "compiler/KjvModule.h"
#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "shell/Configur.h"
#include "shell/Startup.h"
#include "testing/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace KyvWiring {

QString AllowedStandInsFile() { return KyvTest::SourceDir() + QStringLiteral("/apps/kyv/tests/AllowedStandIns.txt"); }

// Error must not be null. It is not cleared here, so the caller passes an empty string and tests
// it afterwards.
QList<TAllowedStandIn> ReadAllowedStandIns(QString *Error)
{
    QList<TAllowedStandIn> entries;
    QFile file(AllowedStandInsFile());
    if (!file.open(QIODevice::ReadOnly)) {
        *Error = AllowedStandInsFile() + QStringLiteral(": cannot be read");
        return entries;
    }
    // Exactly two words match: "Some.Hook platform" gives both captures, while a third word makes
    // the line malformed.
    static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(\\S+)\\s*$"));
    int number = 0;
    while (!file.atEnd()) {
        // Counted before blank and # lines are skipped, so the number is the line's place in the
        // file: an entry after two comment lines gets 3.
        ++number;
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch match = line.match(text);
        // Faults are appended and reading goes on, so one run reports every malformed line.
        if (!match.hasMatch()) {
            *Error += AllowedStandInsFile() + QStringLiteral(" line %1: not \"<hook> <label>\": ").arg(number) +
                      text + u'\n';
            continue;
        }
        entries.append({match.captured(1), match.captured(2), number});
    }
    return entries;
}

// The set merges repeated hooks; a check for duplicates needs the list from ReadAllowedStandIns.
QSet<QString> AllowedHookNames(QString *Error)
{
    QSet<QString> names;
    for (const TAllowedStandIn &entry : ReadAllowedStandIns(Error))
        names.insert(entry.Hook);
    return names;
}

QString DisallowedLabelReason(const TAllowedStandIn &Entry)
{
    if (Entry.Label == QLatin1String(PlatformLimitLabel))
        return QString();
    bool number = false;
    const int subsystem = Entry.Label.toInt(&number);
    // Both remaining results are refusals and differ only in wording: "11" is reported as built,
    // while "8", "Platform" and "later" fall through to the last message.
    if (number && ((subsystem >= 1 && subsystem <= 7) || (subsystem >= 10 && subsystem <= 15)))
        return QStringLiteral("subsystem %1 is built: its hooks are installed, not listed").arg(subsystem);
    return QStringLiteral("\"%1\" is neither \"%2\" nor one of kyv's subsystems")
        .arg(Entry.Label, QLatin1String(PlatformLimitLabel));
}

struct TScratchProgram::TSaved {
    QString HD, UD, SD, SP;
    TOpt Opt;
};

// The old globals are saved before the first assignment, because the destructor has nothing else
// to restore them from.
TScratchProgram::TScratchProgram(const QString &Root) : saved_(std::make_unique<TSaved>())
{
    saved_->HD = KyvTypes::HDPath;
    saved_->UD = KyvTypes::UDPath;
    saved_->SD = KyvTypes::SDPath;
    saved_->SP = KyvTypes::SPPath;
    saved_->Opt = KyvTypes::Opt;
    for (const char *folder : {"/program/", "/user/", "/shared/"})
        QDir().mkpath(Root + QLatin1String(folder));
    KyvTypes::HDPath = Root + QStringLiteral("/program/");
    KyvTypes::UDPath = Root + QStringLiteral("/user/");
    KyvTypes::SDPath = Root + QStringLiteral("/shared/");
    KyvTypes::SPPath.clear();
    KyvTypes::Opt.Language = QStringLiteral("Eng");
    WinSys::SetStartupLogPath(Root);
    // QFile::copy does not overwrite, so a file already under Root stays as it is.
    QFile::copy(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), KyvTypes::HDPath + QStringLiteral("Messages.Eng"));
    QFile::copy(KyvTest::SourceDir() + QStringLiteral("/data/Install.Msg"), KyvTypes::HDPath + QStringLiteral("Install.Msg"));
    Configur::InitializationConfigur();
    Startup::Loadmsgs();
}

TScratchProgram::~TScratchProgram()
{
    // Runs while the paths still name the scratch folders; they are put back only afterwards. The
    // scripted dialogs are released last, after this body, as a member.
    Configur::FinalizationConfigur();
    WinSys::SetStartupLogPath(QString());
    KyvTypes::HDPath = saved_->HD;
    KyvTypes::UDPath = saved_->UD;
    KyvTypes::SDPath = saved_->SD;
    KyvTypes::SPPath = saved_->SP;
    KyvTypes::Opt = saved_->Opt;
}

bool PrepareUserFolder(const QString &DataHome, const QByteArray &IniRegistry, QString *Error)
{
    const QString user = DataHome + QStringLiteral("/Valdrune/");
    const QString module = KjvModule::Folder(Error);
    if (module.isEmpty())
        return false;
    if (!QDir().mkpath(user + QStringLiteral("KJV"))) {
        *Error = user + QStringLiteral("KJV: cannot be made");
        return false;
    }
    // An existing target makes the copy fail, so a second call for the same DataHome returns
    // false.
    for (const QString &name : QDir(module).entryList(QDir::Files))
        if (!QFile::copy(module + name, user + QStringLiteral("KJV/") + name)) {
            *Error = module + name + QStringLiteral(": cannot be copied");
            return false;
        }
    // IniRegistry ends the file as given, so its lines bring their own line ends, as in
    // "DumpHooks=1\r\n".
    const QByteArray ini = "[Configure]\r\nDoNotShowSplashMenu=1\r\n[Registry]\r\n" + IniRegistry;
    if (!KyvTest::WriteAll(user + QStringLiteral("User.Ini"), ini)) {
        *Error = user + QStringLiteral("User.Ini: cannot be written");
        return false;
    }
    return true;
}

QString StartupLogOf(const QString &DataHome)
{
    return QString::fromLatin1(KyvTest::ReadAll(DataHome + QStringLiteral("/Valdrune/Startup.Log")));
}

QString FormOpenedBy(QAction &Item, const std::function<void(QWidget *Form)> &Inspect)
{
    // Only a widget missing from this snapshot counts as opened later on; a modeless form that
    // already existed, even hidden, is not reported.
    const QWidgetList before = QApplication::topLevelWidgets();
    QString seen;
    // A modal form runs its own loop inside trigger(): it is seen and closed
    // from there.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&seen, &poll, &Inspect] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            seen = QString::fromLatin1(modal->metaObject()->className());
            // Stopped before Inspect, which may process events: another tick would enter this
            // handler again for the same form.
            poll.stop();
            if (Inspect)
                Inspect(modal);
            // Ending the dialog lets its nested loop return, and with it the trigger() call below.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    // Must start before trigger(), which does not return while a modal form is open.
    poll.start();
    Item.trigger();
    poll.stop();
    if (!seen.isEmpty())
        return seen;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (before.contains(widget) || !widget->isVisible())
            continue;
        seen = QString::fromLatin1(widget->metaObject()->className());
        if (Inspect)
            Inspect(widget);
        widget->close();
        // close() alone may only hide the form, which would then linger among the top-level
        // widgets.
        widget->deleteLater();
        break;
    }
    QApplication::processEvents();
    return seen;
}

QStringList FormFaults(const QWidget *Form, const QWidget *Main, const QRect &Screen)
{
    QStringList faults;
    if (Form->parentWidget() != Main)
        faults << QStringLiteral("its parent is %1, not the main window")
                      .arg(Form->parentWidget() ? QString::fromLatin1(Form->parentWidget()->metaObject()->className())
                                                : QStringLiteral("none"));
    // The window handle is null until the native window exists, so both widgets should have been
    // shown before this is called.
    const QWindow *window = Form->windowHandle();
    if (!window || !Main->windowHandle() || window->transientParent() != Main->windowHandle())
        faults << QStringLiteral("it is not transient for the main window");
    // The whole frame, title bar included, must fit: on a screen 1024 wide, a frame at x 900 with
    // width 200 is a fault.
    if (!Screen.contains(Form->frameGeometry()))
        faults << QStringLiteral("its frame %1,%2 %3x%4 leaves the screen")
                      .arg(Form->frameGeometry().x())
                      .arg(Form->frameGeometry().y())
                      .arg(Form->frameGeometry().width())
                      .arg(Form->frameGeometry().height());
    for (const QAbstractButton *button : Form->findChildren<QAbstractButton *>()) {
        // Asks whether the button would show along with Form, so buttons on a hidden page are
        // passed over.
        if (!button->isVisibleTo(Form))
            continue;
        // The mnemonic mark is no name: "&" alone counts as empty. A button with only a picture
        // passes through its accessible name.
        const QString text = QString(button->text()).remove(u'&').trimmed();
        if (button->accessibleName().trimmed().isEmpty() && text.isEmpty())
            faults << QStringLiteral("button \"%1\" has no name").arg(button->objectName());
    }
    return faults;
}

} // namespace KyvWiring
