// The request server on a real socket: clients on this machine connect,
// send requests and read the replies, through the event loop as the program
// serves them.
#include "shell/CSvr.h"
#include "shell/CSvrPeers.h"
#include "shell/FServer.h"
#include "shell/requests/PeerOwner.h"

#include "core/NeighbourServices.h"
#include "shell/tests/ShellTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QNetworkInterface>
#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace CSvrTestUnit {

// Runs the event loop until Done holds or five seconds pass.
bool PumpUntil(const std::function<bool()> &done, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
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
        // A socket's name has room for about a hundred bytes: a short folder,
        // as the system's own runtime folder is.
        runtimeDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/kyv-rt-XXXXXX");
        runtime = runtimeDir->path();
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        FServer::ResetServerState();
        FServer::ResetWindowHooks();
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) {
            return key == "SocketsAllowNetwork" ? allowNetwork : QString();
        });
        CSvr::SetServerPort(0);
    }
    void TearDown() override
    {
        CSvr::CloseSocketServer();
        CSvr::SetModuleFolder(QString());
        CSvr::SetServerPort(CSvr::DefaultServerPort);
        CSvr::SetLimits({});
        if (savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        clients.clear();
        Services::ShellQueries.IniRegistryRead.Reset();
        FServer::ResetWindowHooks();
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
    std::unique_ptr<QTemporaryDir> runtimeDir;
    QString runtime;
    QByteArray savedRuntime;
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

// The sockets are the module beside the program. Without it (missing,
// damaged, a folder not given whole) the server does not open, no marker is
// left, and the log names the module and the reason; with it back the
// server opens again.
TEST_F(CSvrTest, WithoutItsModuleTheServerStaysClosedAndTheLogSaysWhy)
{
    EXPECT_EQ(CSvr::ModuleFilePath(), QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("libkyvrequests.so"));
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const QString root = install->root + "/modules/";
    ASSERT_TRUE(QDir().mkpath(root + "empty"));
    ASSERT_TRUE(QDir().mkpath(root + "damaged"));
    ASSERT_TRUE(KyvTest::WriteAll(root + "damaged/libkyvrequests.so", "not a library\n"));
    const struct {
        QString folder;
        const char *reason;
    } cases[] = {
        {root + "empty", "the request server module is missing"},
        {root + "damaged", "the request server module does not load"},
        {QStringLiteral("apps/kyv"), "the program's folder is not known"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        CSvr::SetModuleFolder(c.folder);
        EXPECT_FALSE(CSvr::IsSocketServerActive()) << "choosing a module closes the server";
        ASSERT_TRUE(KyvTest::WriteAll(CSvr::ServerMarkerFile(), ""));
        EXPECT_FALSE(CSvr::OpenServerTransportLayer());
        EXPECT_FALSE(CSvr::IsSocketServerActive());
        EXPECT_EQ(CSvr::ListeningPort(), 0);
        EXPECT_TRUE(CSvr::LocalSocketName().isEmpty());
        EXPECT_FALSE(QFile::exists(CSvr::ServerMarkerFile()));
        const QString line = QStringLiteral("CSvr: The request server cannot be opened: ") + c.reason;
        EXPECT_TRUE(install->Log().contains(line)) << install->Log().toStdString();
        if (QDir::isAbsolutePath(c.folder))
            EXPECT_TRUE(install->Log().contains("(" + CSvr::ModuleFilePath() + ")")) << install->Log().toStdString();
        CSvr::CloseSocketServer();
    }
    EXPECT_TRUE(install->NothingReported());
    CSvr::SetModuleFolder(QString());
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &client = Connect();
    EXPECT_EQ(Ask(client, "OpenServer"), "Reply: 4.00");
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
    FServer::WindowHooks().CloseProgram.Set([&] { ++closed; });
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

// The reply to the last goodbye is on its way before the connection (and the
// program) closes, even when the program closes inside the request.
TEST_F(CSvrTest, TheLastGoodbyeIsAnsweredBeforeTheConnectionCloses)
{
    FServer::WindowHooks().CloseProgram.Set([] { CSvr::FinalizationCSvr(); });
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &client = Connect();
    EXPECT_EQ(Ask(client, "OpenServer"), "Reply: 4.00");
    Send(client, "CloseServer");
    QByteArray received;
    EXPECT_TRUE(PumpUntil([&] {
        received += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }));
    received += client.readAll();
    EXPECT_EQ(received, "Reply: CloseServer");
    EXPECT_FALSE(CSvr::IsSocketServerActive());
}

TEST_F(CSvrTest, BeyondTheMostConnectionsANewClientIsClosedAndTheOthersAreServed)
{
    CSvr::SetLimits({3, 60000});
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Connected(Connect()));
    ASSERT_TRUE(PumpUntil([] { return CSvr::ConnectionCount() == 3; }));
    QTcpSocket &late = Connect();
    EXPECT_TRUE(PumpUntil([&] { return !Connected(late); }));
    EXPECT_EQ(CSvr::ConnectionCount(), 3);
    EXPECT_TRUE(install->Log().contains("already 3 connections")) << install->Log().toStdString();
    EXPECT_EQ(Ask(*clients[0], "OpenServer"), "Reply: 4.00");
    // A client that leaves makes room.
    clients[1]->disconnectFromHost();
    ASSERT_TRUE(PumpUntil([] { return CSvr::ConnectionCount() == 2; }));
    QTcpSocket &next = Connect();
    EXPECT_EQ(Ask(next, "GetPassage"), "Reply: Ge 1:1");
}

TEST_F(CSvrTest, AnIdleConnectionIsClosedAfterTheTimeOut)
{
    CSvr::SetLimits({32, 300});
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &idle = Connect();
    QTcpSocket &busy = Connect();
    ASSERT_TRUE(Connected(idle) && Connected(busy));
    QDeadlineTimer until(1500);
    while (!until.hasExpired() && Connected(idle)) {
        EXPECT_EQ(Ask(busy, "GetPassage"), FServer::EncodeReply(FServer::ErrorMessage(6, "GetPassage")).toLatin1());
        QThread::msleep(50);
    }
    EXPECT_FALSE(Connected(idle));
    EXPECT_TRUE(Connected(busy)) << "a client that keeps asking stays";
    EXPECT_TRUE(install->Log().contains("the idle connection from")) << install->Log().toStdString();
}

// A request that is too long is refused whole: its first piece never runs.
TEST_F(CSvrTest, ARequestThatArrivesInPiecesIsRefusedWhole)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &client = Connect();
    client.write("OpenServer" + QByteArray(CSvr::MaxRequestBytes / 2, ' '));
    client.flush();
    client.write(QByteArray(CSvr::MaxRequestBytes / 2 + 10, ' '));
    while (client.bytesToWrite() > 0 && client.waitForBytesWritten(1000)) {
    }
    EXPECT_TRUE(PumpUntil([&] { return !Connected(client); }));
    EXPECT_FALSE(FServer::IsServerOpen());
    EXPECT_EQ(client.readAll(), QByteArray());
}

TEST_F(CSvrTest, TheLocalSocketIsPrivateAndSpeaksTheSameRequests)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const QString name = CSvr::LocalSocketName();
    ASSERT_EQ(name, runtime + "/Valdrune/Requests");
    EXPECT_EQ(QFileInfo(runtime + "/Valdrune").permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ExeGroup), 0);
    QLocalSocket local;
    local.connectToServer(name);
    ASSERT_TRUE(local.waitForConnected(2000));
    local.write("OpenServer\r\n");
    local.flush();
    ASSERT_TRUE(PumpUntil([&] { return local.bytesAvailable() >= 11; }));
    EXPECT_EQ(local.readAll(), "Reply: 4.00");
    // The secret for other clients is the user's alone.
    const QFileInfo secret(CSvrPeers::SecretFile());
    ASSERT_TRUE(secret.exists());
    EXPECT_EQ(secret.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_GE(CSvrPeers::ReadOrMakeSecret().size(), 32);
    EXPECT_EQ(CSvrPeers::ReadOrMakeSecret(), CSvrPeers::ReadOrMakeSecret()) << "kept from start to start";
    CSvr::CloseSocketServer();
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST_F(CSvrTest, TheOwnerOfALoopbackConnectionIsReadFromTheSystem)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &client = Connect();
    ASSERT_TRUE(Connected(client));
    const auto owner = CSvrPeers::TcpClientOwner(client.localAddress(), client.localPort(), client.peerAddress(),
                                                 client.peerPort());
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(*owner, CSvrPeers::OwnUser());
    EXPECT_FALSE(CSvrPeers::TcpClientOwner(client.localAddress(), 1, client.peerAddress(), client.peerPort()));
}

// What a process of another account gets from the server. The child runs
// only system calls: "refused" when the connection ends without a reply.
struct TStrangerResult {
    bool tcpServed = false;
    bool tcpWithSecretServed = false;
    bool localReached = false;
};

int StrangerAsks(uint16_t port, const QByteArray &firstLine, const char *request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return 2;
    if (!firstLine.isEmpty())
        (void)!::write(fd, firstLine.constData(), size_t(firstLine.size()));
    (void)!::write(fd, request, std::strlen(request));
    pollfd wait {fd, POLLIN, 0};
    char buffer[64] = {};
    const bool answered = ::poll(&wait, 1, 3000) > 0 && ::read(fd, buffer, sizeof buffer - 1) > 0;
    ::close(fd);
    return answered && std::strncmp(buffer, "Reply: 4.00", 11) == 0 ? 0 : 1;
}

TEST_F(CSvrTest, AnotherAccountIsRefusedUnlessItHasTheSecret)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process of another account here";
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const uint16_t port = CSvr::ListeningPort();
    const QByteArray secretLine = CSvrPeers::SecretWord + CSvrPeers::ReadOrMakeSecret() + "\n";
    const QByteArray localName = QFile::encodeName(CSvr::LocalSocketName());
    auto runAsNobody = [&](const std::function<int()> &body) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            ::_exit(body());
        }
        int status = -1;
        PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Plain requests, as the user's own programs send them: refused.
    EXPECT_EQ(runAsNobody([&] { return StrangerAsks(port, {}, "OpenServer"); }), 1);
    EXPECT_FALSE(FServer::IsServerOpen());
    EXPECT_TRUE(install->Log().contains("sent no valid secret")) << install->Log().toStdString();
    // A wrong secret: refused.
    EXPECT_EQ(runAsNobody([&] { return StrangerAsks(port, "Secret 0123\n", "OpenServer"); }), 1);
    EXPECT_FALSE(FServer::IsServerOpen());
    // The local socket cannot even be reached.
    EXPECT_EQ(runAsNobody([&] {
                  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                  sockaddr_un address {};
                  address.sun_family = AF_UNIX;
                  std::strncpy(address.sun_path, localName.constData(), sizeof address.sun_path - 1);
                  return ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 ? 0 : 1;
              }),
              1);
    // The secret, which only the user can read and hand on, opens the door.
    EXPECT_EQ(runAsNobody([&] { return StrangerAsks(port, secretLine, "OpenServer"); }), 0);
    EXPECT_TRUE(FServer::IsServerOpen());
}

} // namespace CSvrTestUnit

namespace CSvrTestUnit {

// The user's own client may send the secret line as other clients must; it
// is taken off the request and no reply quotes it.
TEST_F(CSvrTest, TheOwnersSecretLineIsAcceptedAndNeverQuoted)
{
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const QByteArray secret = CSvrPeers::ReadOrMakeSecret();
    const QByteArray secretLine = CSvrPeers::SecretWord + secret + "\r\n";
    QTcpSocket &client = Connect();
    EXPECT_EQ(Ask(client, secretLine + "OpenServer"), "Reply: 4.00");
    const QByteArray unknown = Ask(client, secretLine + "Nonsense words");
    EXPECT_TRUE(unknown.startsWith("Error: (0)")) << unknown.constData();
    EXPECT_FALSE(unknown.contains(secret)) << unknown.constData();
    EXPECT_EQ(Ask(client, secretLine), QByteArray()) << "the secret alone is no request";
    EXPECT_EQ(Ask(client, "GetPassage"), "Reply: Ge 1:1");
    EXPECT_FALSE(install->Log().contains(QString::fromLatin1(secret)));
}

// "Options" sets the separator of the client that sent it.
TEST_F(CSvrTest, EachClientKeepsItsOwnSeparator)
{
    FServer::WindowHooks().CurrentPassage.Set([] { return FServer::ReplySeparator(); });
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &first = Connect();
    QTcpSocket &second = Connect();
    EXPECT_EQ(Ask(first, "OpenServer"), "Reply: 4.00");
    EXPECT_EQ(Ask(first, "Options ;"), "Reply: ");
    EXPECT_EQ(Ask(second, "GetPassage"), "Reply: &#13;&#10;");
    EXPECT_EQ(Ask(first, "GetPassage"), "Reply: ;");
    EXPECT_EQ(Ask(second, "Options |"), "Reply: ");
    EXPECT_EQ(Ask(first, "GetPassage"), "Reply: ;");
    EXPECT_EQ(Ask(second, "GetPassage"), "Reply: |");
    EXPECT_EQ(FServer::ReplySeparator(), "\r\n") << "the program's own callers keep theirs";
}

// A client that asks and never reads: its replies wait in memory only up to
// about two replies; its next request waits until it has read.
TEST_F(CSvrTest, AClientThatDoesNotReadHoldsAtMostTwoReplies)
{
    int served = 0;
    const qsizetype replyChars = CSvr::MaxUnsentBytes - 1024;
    FServer::WindowHooks().CurrentPassage.Set([&] {
        ++served;
        return QString(replyChars, u'x');
    });
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    QTcpSocket &client = Connect();
    EXPECT_EQ(Ask(client, "OpenServer"), "Reply: 4.00");
    client.setReadBufferSize(1);
    int sent = 0;
    bool held = false;
    for (; sent < 12 && !held; ++sent) {
        const int before = served;
        Send(client, "GetPassage");
        held = !PumpUntil([&] { return served > before; });
        EXPECT_LE(CSvr::UnsentBytes(), 2 * CSvr::MaxUnsentBytes);
    }
    ASSERT_TRUE(held) << "served " << served << " of " << sent;
    EXPECT_GT(CSvr::UnsentBytes(), CSvr::MaxUnsentBytes);
    EXPECT_EQ(served, sent - 1);
    EXPECT_TRUE(Connected(client));
    // Reading lets the waiting request run.
    client.setReadBufferSize(0);
    qint64 received = 0;
    // Some 16 MB go through the loopback here: a busy machine with the
    // sanitizers takes well over the usual few seconds.
    constexpr int drainMs = 120000;
    EXPECT_TRUE(PumpUntil([&] {
        received += client.readAll().size();
        return served == sent && CSvr::UnsentBytes() == 0;
    }, drainMs));
    PumpUntil([&] {
        received += client.readAll().size();
        return received >= qint64(sent) * (replyChars + 7);
    }, drainMs);
    EXPECT_EQ(received, qint64(sent) * (replyChars + 7));
}

// Clients that connect and say nothing, as another account could open them
// by the dozen: each has a short time for its secret, they have places of
// their own, and the user's programs are served all along.
TEST_F(CSvrTest, SilentStrangersCannotKeepTheOwnerOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process of another account here";
    CSvr::SetLimits({3, 60000, 1500});
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const uint16_t port = CSvr::ListeningPort();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        int fds[4];
        for (int &fd : fds) {
            fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            (void)!::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        ::sleep(3);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_TRUE(PumpUntil([] { return CSvr::ConnectionCount() == 3; }));
    PumpUntil([&] { return install->Log().contains("already 3 connections"); });
    EXPECT_TRUE(install->Log().contains("already 3 connections")) << install->Log().toStdString();
    // The user's programs on the local socket and on the TCP port are served
    // while the strangers still hold their places.
    QLocalSocket local;
    local.connectToServer(CSvr::LocalSocketName());
    ASSERT_TRUE(local.waitForConnected(2000));
    local.write("OpenServer");
    local.flush();
    ASSERT_TRUE(PumpUntil([&] { return local.bytesAvailable() >= 11; }));
    EXPECT_EQ(local.readAll(), "Reply: 4.00");
    QTcpSocket &own = Connect();
    EXPECT_EQ(Ask(own, "GetPassage"), "Reply: Ge 1:1");
    // Their time for the secret runs out.
    EXPECT_TRUE(PumpUntil([] { return CSvr::ConnectionCount() == 2; }));
    EXPECT_TRUE(install->Log().contains("sent no secret within 1500 ms")) << install->Log().toStdString();
    int status = -1;
    PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    EXPECT_EQ(Ask(own, "GetPassage"), "Reply: Ge 1:1");
}

// Connections of another account that arrive together, more than the
// system's default queue and more than any number of owner look-ups that
// could be made to wait, before the server has taken one of them: the user's
// own TCP connection that comes right after them is taken and served.
TEST_F(CSvrTest, AFloodOfStrangersJustBeforeTheOwnerDoesNotKeepTheOwnerOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process of another account here";
    CSvr::SetLimits({8, 60000, 1500});
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    const uint16_t port = CSvr::ListeningPort();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        constexpr int Strangers = 200;
        for (int i = 0; i < Strangers; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            (void)!::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        const char done = 1;
        (void)!::write(ready[1], &done, 1);
        ::sleep(5);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::close(ready[1]);
    // No event of the server runs meanwhile: all of them wait to be taken.
    pollfd wait {ready[0], POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 10000), 1) << "the other account's connections were not all taken by the system";
    ::close(ready[0]);
    clients.push_back(std::make_unique<QTcpSocket>());
    QTcpSocket &own = *clients.back();
    own.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(own.waitForConnected(2000));
    EXPECT_EQ(Ask(own, "OpenServer"), "Reply: 4.00");
    EXPECT_LE(CSvr::ConnectionCount(), 8 + 1);
    ::kill(child, SIGKILL);
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
}

} // namespace CSvrTestUnit

namespace CSvrTestUnit {

// An address of this machine other than loopback, or none.
QString OtherLocalAddress()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return QString();
}

// Clients of unknown owner (here: through another address of this machine,
// the network allowed) are let in at a rate: past it a new one is refused at
// once, and the log keeps a few lines and counts the rest. The user's own
// programs are still served meanwhile.
TEST_F(CSvrTest, UnknownClientsPastTheRateAreRefusedAndTheLogSumsThemUp)
{
    const QString address = OtherLocalAddress();
    if (address.isEmpty())
        GTEST_SKIP() << "this machine has no address but loopback";
    allowNetwork = "1";
    CSvr::SetLimits({100, 60000, 60000});
    ASSERT_TRUE(CSvr::OpenServerTransportLayer());
    constexpr int Clients = 60;
    for (int i = 0; i < Clients; ++i)
        Connect(address);
    // Every connection was taken (refused ones are closed by the server).
    ASSERT_TRUE(PumpUntil([&] {
        int closed = 0;
        for (auto &client : clients)
            closed += Connected(*client) ? 0 : 1;
        return CSvr::ConnectionCount() + closed == Clients && closed > 0;
    }));
    const int admitted = CSvr::ConnectionCount();
    EXPECT_GE(admitted, 20);
    EXPECT_LT(admitted, Clients);
    const QString log = install->Log();
    const int lines = int(log.count("too many clients of unknown owner came lately"));
    EXPECT_GE(lines, 1) << log.toStdString();
    EXPECT_LE(lines, 10) << "refusals are not logged one by one past a few\n" << log.toStdString();

    QTcpSocket &own = Connect();
    EXPECT_EQ(Ask(own, "OpenServer"), "Reply: 4.00");

    // Closing the server writes the count of the refusals not logged.
    CSvr::CloseSocketServer();
    const QString closed = install->Log();
    if (Clients - admitted > 10)
        EXPECT_TRUE(closed.contains(QString::number(Clients - admitted - lines) + " more clients were refused or closed"))
            << closed.toStdString();
}

} // namespace CSvrTestUnit
