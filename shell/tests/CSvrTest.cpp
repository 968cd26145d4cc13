// The request server on a real socket: clients on this machine connect,
// send requests and read the replies, through the event loop as the program
// serves them.
#include "shell/CSvr.h"
#include "shell/FServer.h"

#include "core/NeighbourServices.h"
#include "shell/tests/ShellTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace CSvrTestUnit {

// Runs the event loop until Done holds or five seconds pass.
bool PumpUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

class CSvrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = std::make_unique<ShellTest::TScratchInstall>("csvr");
        FServer::ResetServerState();
        FServer::WindowHooks() = {};
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) {
            return key == "SocketsAllowNetwork" ? allowNetwork : QString();
        });
        CSvr::SetServerPort(0);
    }
    void TearDown() override
    {
        CSvr::CloseSocketServer();
        CSvr::SetServerPort(CSvr::DefaultServerPort);
        clients.clear();
        Services::ShellQueries.IniRegistryRead.Reset();
        FServer::WindowHooks() = {};
        FServer::ResetServerState();
        install.reset();
    }

    QTcpSocket &Connect(const QString &host = "127.0.0.1")
    {
        clients.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket &client = *clients.back();
        client.connectToHost(host, CSvr::ListeningPort());
        PumpUntil([&] { return client.state() == QAbstractSocket::ConnectedState || client.state() == QAbstractSocket::UnconnectedState; });
        return client;
    }
    static bool Connected(QTcpSocket &client) { return client.state() == QAbstractSocket::ConnectedState; }
    static void Send(QTcpSocket &client, const QByteArray &request)
    {
        client.write(request);
        while (client.bytesToWrite() > 0 && client.waitForBytesWritten(1000)) {
        }
    }
    // The reply to one request, waited for through the event loop.
    static QByteArray Reply(QTcpSocket &client)
    {
        PumpUntil([&] { return client.bytesAvailable() > 0 || !Connected(client); });
        // The reply goes out in one write; let its last bytes arrive.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return client.readAll();
    }
    QByteArray Ask(QTcpSocket &client, const QByteArray &request)
    {
        Send(client, request);
        return Reply(client);
    }

    std::unique_ptr<ShellTest::TScratchInstall> install;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    QString allowNetwork;
};

TEST_F(CSvrTest, ARequestIsAnsweredOnTheSameConnection)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    EXPECT_TRUE(CSvr::IsSocketServerActive());
    EXPECT_TRUE(QFile::exists(CSvr::ServerMarkerFile()));
    EXPECT_TRUE(install->Log().contains("Version: 4.00"));
    QTcpSocket &client = Connect();
    ASSERT_TRUE(Connected(client));
    EXPECT_EQ(Ask(client, "GetVersionList"), FServer::EncodeReply(FServer::ErrorMessage(6, "GetVersionList")).toLatin1());
    // A line end after the request does no harm; the connection stays open.
    EXPECT_EQ(Ask(client, "OpenServer\r\n"), "Reply: 4.00");
    EXPECT_EQ(Ask(client, "Options ,"), "Reply: ");
    EXPECT_TRUE(Connected(client));
    // A client that sends nothing gets nothing.
    QTcpSocket &quiet = Connect();
    PumpUntil([] { return CSvr::ConnectionCount() == 2; });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(quiet.bytesAvailable(), 0);
    EXPECT_TRUE(install->NothingReported());
}

TEST_F(CSvrTest, ClientsWaitingTogetherAreServedInConnectionOrder)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &first = Connect();
    QTcpSocket &second = Connect();
    ASSERT_TRUE(PumpUntil([] { return CSvr::ConnectionCount() == 2; }));
    // Both requests wait before the server reads either.
    Send(second, "OpenServer");
    Send(first, "Options ;");
    QThread::msleep(50);
    EXPECT_EQ(Reply(first), FServer::EncodeReply(FServer::ErrorMessage(6, "Options ;")).toLatin1());
    EXPECT_EQ(Reply(second), "Reply: 4.00");
    // Connection order: the first client's request ran before the opening.
    const QString log = install->Log();
    EXPECT_LT(log.indexOf("Command <Options>"), log.indexOf("Command <OpenServer>")) << log.toStdString();
}

TEST_F(CSvrTest, OnlyLoopbackIsServedUnlessTheNetworkIsAllowed)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    // Another address of this machine: refused.
    QTcpSocket &other = Connect("127.0.0.2");
    EXPECT_FALSE(Connected(other));
    EXPECT_TRUE(Connected(Connect("127.0.0.1")));

    // Allowed, applying the preferences again listens on every address.
    allowNetwork = "1";
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &now = Connect("127.0.0.2");
    ASSERT_TRUE(Connected(now));
    EXPECT_EQ(Ask(now, "OpenServer"), "Reply: 4.00");
    // Anything but "1" keeps the server on loopback.
    allowNetwork = "true";
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    EXPECT_FALSE(Connected(Connect("127.0.0.2")));
}

TEST_F(CSvrTest, ApplyingTwiceKeepsOneServerAndRewritesTheMarker)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const uint16_t port = CSvr::ListeningPort();
    QTcpSocket &client = Connect();
    ASSERT_TRUE(Connected(client));
    QFile::remove(CSvr::ServerMarkerFile());
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    EXPECT_EQ(CSvr::ListeningPort(), port);
    EXPECT_TRUE(QFile::exists(CSvr::ServerMarkerFile()));
    EXPECT_EQ(Ask(client, "OpenServer"), "Reply: 4.00");
}

TEST_F(CSvrTest, UntickingClosesTheServerAndRemovesTheMarker)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const uint16_t port = CSvr::ListeningPort();
    QTcpSocket &client = Connect();
    ASSERT_TRUE(Connected(client));
    CSvr::CloseSocketServer();
    EXPECT_FALSE(CSvr::IsSocketServerActive());
    EXPECT_FALSE(QFile::exists(CSvr::ServerMarkerFile()));
    EXPECT_TRUE(PumpUntil([&] { return !Connected(client); }));
    QTcpSocket late;
    late.connectToHost("127.0.0.1", port);
    PumpUntil([&] { return late.state() == QAbstractSocket::ConnectedState || late.state() == QAbstractSocket::UnconnectedState; });
    EXPECT_NE(late.state(), QAbstractSocket::ConnectedState);
}

TEST_F(CSvrTest, ATakenPortFailsAndLeavesNoMarker)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    CSvr::SetServerPort(other.serverPort());
    QFile stale(CSvr::ServerMarkerFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_FALSE(CSvr::OpenServerTransportLayer());
    EXPECT_FALSE(CSvr::IsSocketServerActive());
    EXPECT_FALSE(QFile::exists(CSvr::ServerMarkerFile()));
    EXPECT_TRUE(install->Log().contains("cannot listen")) << install->Log().toStdString();
    EXPECT_TRUE(install->NothingReported());
}

TEST_F(CSvrTest, TheProgramEndsWithTheLastClientsGoodbye)
{
    int closed = 0;
    FServer::WindowHooks().CloseProgram = [&] { ++closed; };
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &first = Connect();
    QTcpSocket &second = Connect();
    EXPECT_EQ(Ask(first, "OpenServer"), "Reply: 4.00");
    EXPECT_EQ(Ask(second, "OpenServer"), "Reply: 4.00");
    EXPECT_EQ(Ask(first, "CloseServer"), "Reply: CloseServer");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Ask(second, "CloseServer"), "Reply: CloseServer");
    EXPECT_EQ(closed, 1);
}

TEST_F(CSvrTest, ARequestLongerThanTheLimitClosesItsConnection)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &client = Connect();
    QTcpSocket &polite = Connect();
    // All of it waits before the server reads.
    Send(client, "Options " + QByteArray(CSvr::MaxRequestBytes, 'x'));
    QThread::msleep(100);
    EXPECT_TRUE(PumpUntil([&] { return !Connected(client); }));
    EXPECT_EQ(client.readAll(), QByteArray());
    EXPECT_TRUE(install->Log().contains("the connection is closed")) << install->Log().toStdString();
    // The others are served on.
    EXPECT_EQ(Ask(polite, "OpenServer"), "Reply: 4.00");
}

} // namespace CSvrTestUnit
