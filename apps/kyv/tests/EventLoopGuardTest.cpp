// The guard at kyv's event loop: an error raised in a handler is shown and
// logged, the handler is abandoned, and the program goes on.
#include "apps/kyv/KyvApplication.h"
#include "core/AppException.h"
#include "core/VB.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/WinSysLog.h"
#include "core/ui/LanguageForm.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Raises the program's internal error from its event handler.
class TRaisingObject : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            IOLib::Signal(QStringLiteral("Unit.Routine: damaged"));
        return QObject::event(event);
    }
};

// Runs the event loop until the next round of it has begun.
void RunTheLoopOnce()
{
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    for (int round = 0; round < 100 && !later; ++round)
        QCoreApplication::processEvents();
    EXPECT_TRUE(later);
}

class EventLoopGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = KyvTest::ScratchDir("guard") + "/";
        WinSys::SetStartupLogPath(folder);
    }
    void TearDown() override { WinSys::SetStartupLogPath(QString()); }

    QString Log() const { return QString::fromUtf8(KyvTest::ReadAll(folder + "Startup.Log")); }
    QStringList ShownTexts()
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : dialogs->Shown())
            texts << request.Text;
        return texts;
    }

    QString folder;
    Platform::TScopedScriptedDialogs dialogs;
};

// Once the main window has hooked the loop's errors, its handler takes them;
// an error raised inside that handler goes no further.
TEST_F(EventLoopGuard, TheMainWindowsHandlerTakesTheErrorAndNothingEscapesIt)
{
    QStringList seen;
    VB::SetBringToFrontFlg(true);
    AppException::SetHandler([&seen](const QString &message) {
        seen << message;
        VB::SetBringToFrontFlg(false);
        IOLib::Signal(QStringLiteral("Handler: failed too"));
    });
    TRaisingObject raising;
    QEvent sent(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&raising, &sent));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith("Unit.Routine: damaged")) << seen[0].toStdString();
    EXPECT_FALSE(VB::IsBringToFront());
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << "the handler shows what it chooses";

    // Unhooked (the main window gone): the plain error box again.
    AppException::SetHandler({});
    EXPECT_FALSE(QCoreApplication::sendEvent(&raising, &sent));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(dialogs->Shown().size(), 1);
    VB::SetBringToFrontFlg(true);
}

TEST_F(EventLoopGuard, AnErrorInAHandlerIsShownAndTheLoopGoesOn)
{
    ASSERT_TRUE(qobject_cast<TKyvApplication *>(QCoreApplication::instance()));
    TRaisingObject raising;
    QEvent sent(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&raising, &sent));
    // A posted event fails inside the loop; the loop runs on to its next event.
    QCoreApplication::postEvent(&raising, new QEvent(QEvent::User));
    RunTheLoopOnce();
    ASSERT_EQ(dialogs->Shown().size(), 2);
    for (const Platform::TDialogRequest &request : dialogs->Shown()) {
        EXPECT_EQ(request.Caption, "Error");
        EXPECT_EQ(request.Type, Platform::TDialogType::Error);
        EXPECT_TRUE(request.Text.startsWith("Unit.Routine: damaged StartupLog: <")) << request.Text.toStdString();
    }
    EXPECT_EQ(Log().count("the event handler was abandoned after an error; the program goes on: Unit.Routine: damaged"), 2);
}

QStringList Block(const QString &code, const QString &version, const QString &name)
{
    QStringList lines = {code + " " + version + " \"" + name + "\""};
    for (int i = 1; i <= Language::InstallMessageCount; ++i)
        lines.append(QStringLiteral(" %1 %2 text %3").arg(i, -2).arg(code).arg(i));
    return lines;
}

// The language chooser is open; the chosen language's block of installation
// messages is damaged, so its OK handler raises.
TEST_F(EventLoopGuard, DamagedLanguageBlockIsShownAndTheProgramGoesOn)
{
    const QString savedHd = KyvTypes::HDPath, savedSp = KyvTypes::SPPath;
    Language::ResetInstallMessages();
    KyvTypes::HDPath = folder;
    KyvTypes::SPPath = folder;
    QStringList damaged = Block("Fra", "LSG", "Francais");
    damaged[5] = "broken";
    KyvTest::WriteAll(folder + "Install.Msg", ((Block("Eng", "KJV", "English") + damaged).join("\r\n") + "\r\n").toUtf8());
    KyvTest::WriteAll(folder + "Messages.Eng", "_Control\r\n");
    KyvTest::WriteAll(folder + "Messages.Fra", "_Control\r\n");
    {
        TLanguage form;
        ASSERT_TRUE(form.ShouldShow());
        form.show();
        emit form.Languages->itemClicked(form.Languages->item(1));
        // Closing the chooser applies the choice, as its OK button does.
        QCloseEvent close;
        QCoreApplication::sendEvent(&form, &close);
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_TRUE(ShownTexts()[0].startsWith("Language:Loadmsg - Damaged <" + folder + "Install.Msg> file."))
            << ShownTexts()[0].toStdString();
        EXPECT_TRUE(Log().contains("the event handler was abandoned after an error"));
        EXPECT_TRUE(Language::InstallMessage(1).isEmpty());
    }
    // The program goes on: its loop still delivers.
    RunTheLoopOnce();
    Language::ResetInstallMessages();
    KyvTypes::HDPath = savedHd;
    KyvTypes::SPPath = savedSp;
    KyvTypes::Opt = TOpt();
}

} // namespace
