#include "shell/CSvr.h"

#include "core/CodePages.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "shell/CSvrBus.h"
#include "shell/CSvrPeers.h"
#include "shell/FServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace CSvr {

namespace CSvrUnit {

// One client connection, on the TCP port or on the local socket.
struct TClient {
    QPointer<QIODevice> Device;
    QString Peer;          // for the log
    bool Trusted = false;  // its owner is known to be the user, or it sent the secret
    bool CloseAfterReply = false;
    QElapsedTimer Idle;    // since its last request (or since it came)
};

// The socket server and the connections it accepted, in the order they came.
struct TSockets {
    std::unique_ptr<QTcpServer> ServerSocket;
    std::unique_ptr<QLocalServer> LocalServer;
    QList<std::shared_ptr<TClient>> Connections;
    uint16_t Port = DefaultServerPort;
    QByteArray Secret;
    TLimits Limits;
    // Text that arrives in several pieces is one request: reading waits until
    // the connection has been quiet a moment (or a request has waited long).
    QTimer Settle;
    QElapsedTimer FirstWaiting;
    bool Settled = false; // the quiet moment has passed: long requests are served too
    QTimer IdleSweep;
};

std::unique_ptr<TSockets> &Sockets()
{
    static std::unique_ptr<TSockets> sockets;
    return sockets;
}

// The connection whose request runs now: closing the server meanwhile (the
// request ended the program) lets its reply go out first.
std::shared_ptr<TClient> &Serving()
{
    static std::shared_ptr<TClient> serving;
    return serving;
}

constexpr qint64 QuickRequestBytes = 4096;
constexpr int SettleMs = 10;
constexpr int MostSettleMs = 200;

void LogSocket(const QString &text) { WinSys::StartupLogWithTime(QStringLiteral("CSvr: ") + text); }

QString SocketErrorText(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("An error occurred when trying to read from the socket connection.");
    case QAbstractSocket::DatagramTooLargeError:
    case QAbstractSocket::TemporaryError:
        return QStringLiteral("An error occurred when trying to write to the socket connection.");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("A problem occurred when trying to accept a client connection request.");
    case QAbstractSocket::UnknownSocketError:
        return QStringLiteral("Unknown Socket error event");
    default:
        return QStringLiteral(
            "The socket received an error message that does not fit into any of the following categories.");
    }
}

bool IsConnected(const QIODevice *device)
{
    if (auto *tcp = qobject_cast<const QTcpSocket *>(device))
        return tcp->state() == QAbstractSocket::ConnectedState;
    if (auto *local = qobject_cast<const QLocalSocket *>(device))
        return local->state() == QLocalSocket::ConnectedState;
    return false;
}

void Drop(TClient &client)
{
    QIODevice *device = client.Device;
    client.Device = nullptr;
    if (!device)
        return;
    if (auto *tcp = qobject_cast<QTcpSocket *>(device))
        tcp->abort();
    else if (auto *local = qobject_cast<QLocalSocket *>(device))
        local->abort();
    device->deleteLater();
}

void Forget(const std::shared_ptr<TClient> &client)
{
    if (TSockets *sockets = Sockets().get())
        sockets->Connections.removeAll(client);
}

// A reply that must reach the client before the connection (or the program)
// ends: what the system has not taken yet is waited for, briefly.
void Deliver(TClient &client, const QByteArray &bytes)
{
    QIODevice *device = client.Device;
    if (!device || !IsConnected(device))
        return;
    device->write(bytes);
    if (auto *tcp = qobject_cast<QTcpSocket *>(device)) {
        tcp->flush();
        if (client.CloseAfterReply && tcp->bytesToWrite() > 0)
            tcp->waitForBytesWritten(1000);
    } else if (auto *local = qobject_cast<QLocalSocket *>(device)) {
        local->flush();
        if (client.CloseAfterReply && local->bytesToWrite() > 0)
            local->waitForBytesWritten(1000);
    }
}

// The first line of a client whose owner is not known must be the secret;
// what follows it is a request. False when the client is to be refused.
bool TakeSecret(TClient &client, QByteArray &text)
{
    const TSockets *sockets = Sockets().get();
    const qsizetype end = text.indexOf('\n');
    QByteArray line = end < 0 ? text : text.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    if (!sockets || sockets->Secret.isEmpty() || !line.startsWith(CSvrPeers::SecretWord) ||
        line.mid(CSvrPeers::SecretWord.size()) != sockets->Secret)
        return false;
    client.Trusted = true;
    text = end < 0 ? QByteArray() : text.mid(end + 1);
    return true;
}

void ClientRead(const std::shared_ptr<TClient> &client);

void ServeOne(const std::shared_ptr<TClient> &client)
{
    QIODevice *device = client->Device;
    if (!device || !IsConnected(device) || device->bytesAvailable() <= 0)
        return;
    if (device->bytesAvailable() > MaxRequestBytes) {
        ClientRead(client); // refused whole
        return;
    }
    if (device->bytesAvailable() >= QuickRequestBytes && Sockets() && !Sockets()->Settled) {
        ClientRead(client); // a long request waits until it is whole
        return;
    }
    QByteArray text = device->read(MaxRequestBytes);
    client->Idle.restart();
    if (!client->Trusted && !TakeSecret(*client, text)) {
        LogSocket(QStringLiteral("a client from ") + client->Peer +
                  QStringLiteral(" is refused: it is not the user's and sent no valid secret"));
        Drop(*client);
        Forget(client);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    const QString request = CodePages::Decode(text, CodePages::kSystemAnsi);
    Serving() = client;
    const QString reply = FServer::ExecuteRemoteRequest(request);
    Serving().reset();
    // A request may have closed the program's windows or the server, or the
    // client may have gone meanwhile.
    Deliver(*client, CodePages::Encode(reply, CodePages::kSystemAnsi));
    if (!client->Device || !IsConnected(client->Device))
        client->CloseAfterReply = true; // it left while its request ran
    if (client->CloseAfterReply) {
        if (QIODevice *gone = client->Device) {
            client->Device = nullptr;
            if (auto *tcp = qobject_cast<QTcpSocket *>(gone))
                tcp->disconnectFromHost();
            else if (auto *local = qobject_cast<QLocalSocket *>(gone))
                local->disconnectFromServer();
            gone->deleteLater();
        }
        Forget(client);
    }
}

// Serves every connection that has text waiting, in connection order: one
// request each, answered on the spot.
void ServeWaiting()
{
    TSockets *sockets = Sockets().get();
    if (!sockets)
        return;
    const QList<std::shared_ptr<TClient>> connections = sockets->Connections;
    for (const std::shared_ptr<TClient> &client : connections)
        ServeOne(client);
}

// A read event: text longer than a request may be closes its connection
// at once, whole. A short request (every client's ordinary one) is served
// at once; a long one may still be arriving in pieces, so it is served once
// the connection has been quiet a moment, and refused whole if it grows
// past the limit meanwhile.
void ClientRead(const std::shared_ptr<TClient> &client)
{
    TSockets *sockets = Sockets().get();
    QIODevice *device = client->Device;
    if (!sockets || !device)
        return;
    const qint64 waiting = device->bytesAvailable();
    if (waiting > MaxRequestBytes) {
        LogSocket(QStringLiteral("a request longer than ") + QString::number(MaxRequestBytes) +
                  QStringLiteral(" bytes from ") + client->Peer + QStringLiteral("; the connection is closed"));
        Drop(*client);
        Forget(client);
        return;
    }
    if (waiting < QuickRequestBytes && !sockets->Settle.isActive()) {
        ServeWaiting();
        return;
    }
    if (!sockets->FirstWaiting.isValid())
        sockets->FirstWaiting.start();
    if (sockets->FirstWaiting.elapsed() < MostSettleMs)
        sockets->Settle.start(SettleMs);
    else if (!sockets->Settle.isActive())
        sockets->Settle.start(0);
}

// Common to both kinds of connection. False when the connection was refused.
bool Admit(QIODevice *device, const QString &peer, bool trusted)
{
    TSockets *sockets = Sockets().get();
    // The connection belongs to the list, not to the server object: a server
    // closed while a request runs must not delete the connection under it.
    device->setParent(nullptr);
    if (sockets->Connections.size() >= sockets->Limits.MaxConnections) {
        LogSocket(QStringLiteral("a client from ") + peer + QStringLiteral(" is refused: already ") +
                  QString::number(sockets->Connections.size()) + QStringLiteral(" connections"));
        if (auto *tcp = qobject_cast<QTcpSocket *>(device))
            tcp->abort();
        else if (auto *local = qobject_cast<QLocalSocket *>(device))
            local->abort();
        device->deleteLater();
        return false;
    }
    auto client = std::make_shared<TClient>();
    client->Device = device;
    client->Peer = peer;
    client->Trusted = trusted;
    client->Idle.start();
    sockets->Connections.append(client);
    const std::weak_ptr<TClient> weak = client;
    QObject::connect(device, &QIODevice::readyRead, device, [weak] {
        if (const auto c = weak.lock())
            ClientRead(c);
    });
    return true;
}

void Disconnected(const std::weak_ptr<TClient> &weak)
{
    const auto client = weak.lock();
    if (!client || client == Serving())
        return;
    if (QIODevice *device = client->Device) {
        client->Device = nullptr;
        device->deleteLater();
    }
    Forget(client);
}

bool IsLoopback(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return address.isLoopback() || (mapped && (v4 >> 24) == 127);
}

void AcceptTcpConnections()
{
    TSockets *sockets = Sockets().get();
    while (QTcpSocket *connection = sockets->ServerSocket->nextPendingConnection()) {
        const QString peer = connection->peerAddress().toString() + u':' + QString::number(connection->peerPort());
        // Qt stops reading from the system once this much waits unread, so a
        // request that does not fit shows as one byte too many.
        connection->setReadBufferSize(MaxRequestBytes + 1);
        bool own = false;
        if (IsLoopback(connection->peerAddress())) {
            const auto owner = CSvrPeers::TcpClientOwner(connection->peerAddress(), connection->peerPort(),
                                                         connection->localAddress(), connection->localPort());
            own = owner && *owner == CSvrPeers::OwnUser();
        }
        if (!Admit(connection, peer, own))
            continue;
        const std::weak_ptr<TClient> weak = sockets->Connections.last();
        QObject::connect(connection, &QTcpSocket::errorOccurred, connection,
                         [connection](QAbstractSocket::SocketError error) {
                             // A client that closes its end has said goodbye; that is no error.
                             if (error != QAbstractSocket::RemoteHostClosedError)
                                 LogSocket(SocketErrorText(error) + QStringLiteral(" ErrorCode: ") +
                                           QString::number(int(error)) + QStringLiteral(" (") +
                                           connection->errorString() + u')');
                         });
        QObject::connect(connection, &QTcpSocket::disconnected, connection, [weak] { Disconnected(weak); });
        if (connection->bytesAvailable() > 0)
            ClientRead(weak.lock());
    }
}

void AcceptLocalConnections()
{
    TSockets *sockets = Sockets().get();
    while (QLocalSocket *connection = sockets->LocalServer->nextPendingConnection()) {
        connection->setReadBufferSize(MaxRequestBytes + 1);
        // Only the user can reach the socket inside the private folder.
        if (!Admit(connection, QStringLiteral("the local socket"), true))
            continue;
        const std::weak_ptr<TClient> weak = sockets->Connections.last();
        QObject::connect(connection, &QLocalSocket::disconnected, connection, [weak] { Disconnected(weak); });
        if (connection->bytesAvailable() > 0)
            ClientRead(weak.lock());
    }
}

// Connections that sent nothing for the idle time are closed: a client that
// forgets its connection must not hold a descriptor for ever.
void SweepIdle()
{
    TSockets *sockets = Sockets().get();
    if (!sockets)
        return;
    const QList<std::shared_ptr<TClient>> connections = sockets->Connections;
    for (const std::shared_ptr<TClient> &client : connections)
        if (client != Serving() && client->Idle.elapsed() >= sockets->Limits.IdleTimeoutMs) {
            LogSocket(QStringLiteral("the idle connection from ") + client->Peer + QStringLiteral(" is closed"));
            Drop(*client);
            Forget(client);
        }
}

void ServerSocketInit()
{
    if (Sockets())
        return;
    Sockets() = std::make_unique<TSockets>();
    TSockets &sockets = *Sockets();
    sockets.ServerSocket = std::make_unique<QTcpServer>();
    QObject::connect(sockets.ServerSocket.get(), &QTcpServer::newConnection, sockets.ServerSocket.get(),
                     &AcceptTcpConnections);
    QObject::connect(sockets.ServerSocket.get(), &QTcpServer::acceptError, sockets.ServerSocket.get(),
                     [](QAbstractSocket::SocketError error) {
                         LogSocket(QStringLiteral("A problem occurred when trying to accept a client connection "
                                                  "request. ErrorCode: ") +
                                   QString::number(int(error)));
                     });
    sockets.LocalServer = std::make_unique<QLocalServer>();
    sockets.LocalServer->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(sockets.LocalServer.get(), &QLocalServer::newConnection, sockets.LocalServer.get(),
                     &AcceptLocalConnections);
    sockets.Settle.setSingleShot(true);
    QObject::connect(&sockets.Settle, &QTimer::timeout, &sockets.Settle, [] {
        if (TSockets *s = Sockets().get()) {
            s->FirstWaiting.invalidate();
            s->Settled = true;
            ServeWaiting();
            if ((s = Sockets().get()))
                s->Settled = false;
        }
    });
    QObject::connect(&sockets.IdleSweep, &QTimer::timeout, &sockets.IdleSweep, &SweepIdle);
}

// Loopback unless the user let other machines in.
QHostAddress ListenAddress()
{
    const bool network = Services::ShellQueries.IniRegistryRead(QStringLiteral("SocketsAllowNetwork")) == u"1";
    return network ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
}

void CloseConnections(TSockets &sockets)
{
    const QList<std::shared_ptr<TClient>> connections = sockets.Connections;
    sockets.Connections.clear();
    for (const std::shared_ptr<TClient> &client : connections) {
        if (client == Serving())
            client->CloseAfterReply = true; // its reply goes out first
        else
            Drop(*client);
    }
}

void DeleteMarker()
{
    const QString marker = ServerMarkerFile();
    for (int attempt = 0; attempt < 3 && QFile::exists(marker); ++attempt)
        QFile::remove(marker);
}

void OpenLocalSocket(TSockets &sockets)
{
    QLocalServer &local = *sockets.LocalServer;
    if (local.isListening())
        return;
    const QString name = CSvrPeers::LocalSocketName();
    if (name.isEmpty()) {
        LogSocket(QStringLiteral("no private runtime folder: the local socket is not offered"));
        return;
    }
    // Inside the private folder a socket left behind is ours and stale.
    QLocalServer::removeServer(name);
    if (!local.listen(name))
        LogSocket(QStringLiteral("the local socket cannot listen on ") + name + QStringLiteral(": ") +
                  local.errorString());
}

void UpdateIdleSweep(TSockets &sockets)
{
    sockets.IdleSweep.start(qBound(10, sockets.Limits.IdleTimeoutMs / 4, 10000));
}

} // namespace CSvrUnit

using namespace CSvrUnit;

void InitializationCSvr()
{
    ServerSocketInit();
    CSvrBus::RegisterAutomationObject();
}

void FinalizationCSvr()
{
    CloseServerTransportLayer();
    CSvrBus::UnregisterAutomationObject();
    // Not under a request that is still running: its reply goes out first,
    // and the servers go with the process.
    if (!Serving())
        Sockets().reset();
}

bool OpenServerTransportLayer()
{
    ServerSocketInit();
    TSockets &sockets = *Sockets();
    QTcpServer &server = *sockets.ServerSocket;
    const QHostAddress address = ListenAddress();
    if (server.isListening() && server.serverAddress() != address) {
        CloseConnections(sockets);
        server.close();
    }
    sockets.Secret = CSvrPeers::ReadOrMakeSecret();
    if (sockets.Secret.isEmpty())
        LogSocket(QStringLiteral("cannot write ") + CSvrPeers::SecretFile() +
                  QStringLiteral(": only the user's own programs on this computer are served"));
    if (!server.isListening() && !server.listen(address, sockets.Port))
        LogSocket(QStringLiteral("the request server cannot listen on ") + address.toString() + u':' +
                  QString::number(sockets.Port) + QStringLiteral(": ") + server.errorString());
    if (!server.isListening()) {
        DeleteMarker();
        return false;
    }
    OpenLocalSocket(sockets);
    UpdateIdleSweep(sockets);
    if (!SafeSave::ReplaceFile(ServerMarkerFile(), QByteArray()))
        LogSocket(QStringLiteral("cannot write ") + ServerMarkerFile());
    WinSys::StartupLog(QStringLiteral("Version: 4.00"));
    return true;
}

void CloseSocketServer()
{
    if (TSockets *sockets = Sockets().get()) {
        CloseConnections(*sockets);
        sockets->Settle.stop();
        sockets->IdleSweep.stop();
        if (sockets->LocalServer->isListening())
            sockets->LocalServer->close();
        if (sockets->ServerSocket->isListening()) {
            sockets->ServerSocket->close();
            LogSocket(QStringLiteral("the request server is closed"));
        }
    }
    DeleteMarker();
}

void CloseServerTransportLayer()
{
    if (IsSocketServerActive())
        CloseSocketServer();
}

bool IsSocketServerActive() { return Sockets() && Sockets()->ServerSocket->isListening(); }

QString ServerMarkerFile() { return KyvTypes::UDPath + QStringLiteral("Server.Kyv"); }

QString LocalSocketName() { return IsSocketServerActive() ? Sockets()->LocalServer->fullServerName() : QString(); }

void SetServerPort(uint16_t Port)
{
    ServerSocketInit();
    Sockets()->Port = Port;
}

uint16_t ListeningPort() { return IsSocketServerActive() ? Sockets()->ServerSocket->serverPort() : 0; }

void SetLimits(const TLimits &Limits)
{
    ServerSocketInit();
    Sockets()->Limits = Limits;
    if (Sockets()->IdleSweep.isActive())
        UpdateIdleSweep(*Sockets());
}

TLimits Limits() { return Sockets() ? Sockets()->Limits : TLimits(); }

int ConnectionCount()
{
    if (!Sockets())
        return 0;
    int count = 0;
    for (const std::shared_ptr<TClient> &client : Sockets()->Connections)
        count += client->Device ? 1 : 0;
    return count;
}

void InstallServiceHooks()
{
    Services::Shell.InitializationCSvr.Set(&InitializationCSvr);
    Services::Shell.FinalizationCSvr.Set(&FinalizationCSvr);
    Services::Shell.CloseServerTransportLayer.Set(&CloseServerTransportLayer);
}

} // namespace CSvr
