// The automation object on a private session bus that the test starts: a
// second connection calls it as another program would.
#include "shell/CSvrBus.h"
#include "shell/FServer.h"

#include "shell/tests/ShellTestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>

namespace CSvrBusTestUnit {

// Checks the automation object over real D-Bus traffic, with service and client as two named
// connections inside one process. SetUp starts a daemon, reads its address and installs a
// readiness probe tied to the ready flag; each test then registers the object and sends requests
// through Call, which keeps the event loop turning. Server state is global, so it is reset both
// before and after each test. Where no daemon can be started, the tests are skipped rather than
// failed.
class CSvrBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
        bus = std::make_unique<QProcess>();
        // Without forking, the daemon stays this QProcess's child and the kill in TearDown reaches
        // it. It prints its address on standard output, where it is read below.
        bus->start(daemon, {"--session", "--nofork", "--print-address=1"});
        if (!bus->waitForStarted(5000) || !bus->waitForReadyRead(5000))
            GTEST_SKIP() << "a private session bus did not start";
        address = QString::fromLatin1(bus->readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        install = std::make_unique<ShellTest::TScratchInstall>("csvrbus");
        FServer::ResetServerState();
        // The probe reads the member at each call, so a test can change ready after registering.
        // It captures this, which is why TearDown removes it before the fixture goes.
        CSvrBus::SetReadyProbe([this] { return ready; });
    }
    void TearDown() override
    {
        CSvrBus::UnregisterAutomationObject();
        CSvrBus::SetReadyProbe(nullptr);
        FServer::ResetServerState();
        // Qt keeps connections by name for the whole process. Left open, these names would hand
        // the next test a connection to this test's dead bus.
        for (const QString &name : {QStringLiteral("kyv-service"), QStringLiteral("kyv-client"), QStringLiteral("kyv-rival")})
            QDBusConnection::disconnectFromBus(name);
        // TearDown also runs after a skipped SetUp, when there may be no process.
        if (bus) {
            bus->kill();
            bus->waitForFinished(5000);
        }
        install.reset();
    }

    // Asking again for a name already connected returns the same connection, so repeated calls
    // share one client.
    QDBusConnection Connection(const QString &name) { return QDBusConnection::connectToBus(address, name); }

    // Calls ExecuteRequest as another program would, the event loop running
    // meanwhile so that this process can answer itself.
    QDBusMessage Call(const QString &request)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(CSvrBus::ServiceName, CSvrBus::ObjectPath,
                                                           CSvrBus::InterfaceName, "ExecuteRequest");
        call << request;
        QDBusPendingCall pending = Connection("kyv-client").asyncCall(call, 5000);
        // Longer than the call's own 5000 ms, so a silent service ends as a D-Bus time-out error
        // and not as an unfinished call.
        QDeadlineTimer deadline(6000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pending.reply();
    }

    std::unique_ptr<QProcess> bus;
    std::unique_ptr<ShellTest::TScratchInstall> install;
    QString address;
    bool ready = false;
};

TEST_F(CSvrBusTest, NotReadyBeforeStartUpThenTheInterpretersReply)
{
    ASSERT_TRUE(CSvrBus::RegisterAutomationObject(Connection("kyv-service")));
    EXPECT_TRUE(CSvrBus::IsRegistered());

    // Not being ready is a D-Bus error, whereas a request the interpreter rejects, such as
    // Nonsense below, comes back as a normal reply whose text starts with Error.
    const QDBusMessage early = Call("OpenServer");
    ASSERT_EQ(early.type(), QDBusMessage::ErrorMessage) << early.errorMessage().toStdString();
    EXPECT_EQ(early.errorName(), "org.valdrune.Kyv.Error.NotReady");
    EXPECT_EQ(early.errorMessage(), "    Valdrune Not Ready");
    EXPECT_FALSE(FServer::IsServerOpen());

    ready = true;
    const QDBusMessage reply = Call("OpenServer");
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).toString(), "Reply: 4.00");
    const QDBusMessage error = Call("Nonsense");
    ASSERT_EQ(error.type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(error.arguments().value(0).toString().startsWith("Error: (0) "));
    EXPECT_TRUE(install->NothingReported());
}

TEST_F(CSvrBusTest, OtherMethodsAndArgumentsAreRefused)
{
    ready = true;
    ASSERT_TRUE(CSvrBus::RegisterAutomationObject(Connection("kyv-service")));
    QDBusMessage call = QDBusMessage::createMethodCall(CSvrBus::ServiceName, CSvrBus::ObjectPath,
                                                       CSvrBus::InterfaceName, "ExecuteRequest");
    // A number where the method expects text; Call can send only strings, so the message is built
    // by hand. The ready flag is set, so the refusal cannot come from the probe.
    call << 42;
    QDBusPendingCall pending = Connection("kyv-client").asyncCall(call, 5000);
    QDeadlineTimer deadline(6000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(pending.isError());
    EXPECT_FALSE(FServer::IsServerOpen());
}

// The bus takes messages far larger than the socket's reads: the same caps
// hold, and a refused request runs no part of itself.
TEST_F(CSvrBusTest, TheSocketsLimitsHoldOnTheBus)
{
    ready = true;
    ASSERT_TRUE(CSvrBus::RegisterAutomationObject(Connection("kyv-service")));
    // The command and its blank add 11 characters to a filling already as long as the limit. Had
    // only the beginning been run, the server would now be open.
    const QDBusMessage huge = Call("OpenServer " + QString(FServer::MaxRequestChars, 'x'));
    ASSERT_EQ(huge.type(), QDBusMessage::ReplyMessage) << huge.errorMessage().toStdString();
    EXPECT_TRUE(huge.arguments().value(0).toString().startsWith("Error: (8) ")) << huge.arguments().value(0).toString().toStdString();
    EXPECT_FALSE(FServer::IsServerOpen());
    // Opened first, so that the Options request is judged by its separator, which is one character
    // over the limit, and not by a closed server. The separator must remain CR LF afterwards.
    ASSERT_EQ(Call("OpenServer").arguments().value(0).toString(), "Reply: 4.00");
    const QString separator(FServer::MaxSeparatorChars + 1, '-');
    EXPECT_TRUE(Call("Options " + separator).arguments().value(0).toString().startsWith("Error: (8) "));
    EXPECT_EQ(FServer::ReplySeparator(), "\r\n");
}

TEST_F(CSvrBusTest, ATakenNameIsLogged)
{
    // The rival takes the name first and holds it through its own connection, so registering must
    // fail. That goes to the log only; nothing is reported to the user.
    QDBusConnection rival = Connection("kyv-rival");
    ASSERT_TRUE(rival.registerService(CSvrBus::ServiceName));
    EXPECT_FALSE(CSvrBus::RegisterAutomationObject(Connection("kyv-service")));
    EXPECT_FALSE(CSvrBus::IsRegistered());
    EXPECT_TRUE(install->Log().contains("is taken")) << install->Log().toStdString();
    EXPECT_TRUE(install->NothingReported());
}

} // namespace CSvrBusTestUnit
