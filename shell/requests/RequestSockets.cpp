#include "shell/requests/RequestSockets.h"

#include "shell/CSvr.h"
#include "shell/CSvrPeers.h"
#include "shell/requests/PeerOwner.h"
#include "shell/requests/RequestFraming.h"

#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace RequestServerModule {

namespace {

using CSvr::MaxRequestBytes;
using CSvr::MaxUnsentBytes;
using RequestFraming::TRead;
using RequestFraming::TServe;
// Clients of unknown owner: a burst of UnknownBurst, then UnknownPerSecond;
// past that a new one is refused at once (it would only wait for its
// secret's time and hold a place meanwhile).
constexpr double UnknownBurst = 20;
constexpr double UnknownPerSecond = 10;
// Lines about refused clients: the first RefusalLines of RefusalWindowMs as
// they stand, then one line that counts the rest.
constexpr int RefusalLines = 10;
constexpr int RefusalWindowMs = 60 * 1000;
// Connections the system keeps waiting for the server to take them: a client
// connecting in a loop must not fill the queue, or the user's next
// connection is dropped and tried again only a second later. The system
// caps it at its own limit.
constexpr int MostWaitingConnections = 4096;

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

void Abort(QIODevice *device)
{
    if (auto *tcp = qobject_cast<QTcpSocket *>(device))
        tcp->abort();
    else if (auto *local = qobject_cast<QLocalSocket *>(device))
        local->abort();
}

bool IsLoopback(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return address.isLoopback() || (mapped && (v4 >> 24) == 127);
}

// Loopback unless the user let other machines in.
QHostAddress ListenAddress(bool anyAddress)
{
    return anyAddress ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
}

} // namespace

TSocketServer::TSocketServer(THost &host) : host_(host)
{
    serverSocket_ = std::make_unique<QTcpServer>();
    QObject::connect(serverSocket_.get(), &QTcpServer::newConnection, serverSocket_.get(),
                     [this] { AcceptTcpConnections(); });
    QObject::connect(serverSocket_.get(), &QTcpServer::acceptError, serverSocket_.get(),
                     [this](QAbstractSocket::SocketError error) {
                         Log(QStringLiteral("A problem occurred when trying to accept a client connection "
                                            "request. ErrorCode: ") +
                             QString::number(int(error)));
                     });
    localServer_ = std::make_unique<QLocalServer>();
    localServer_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(localServer_.get(), &QLocalServer::newConnection, localServer_.get(),
                     [this] { AcceptLocalConnections(); });
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, &settle_, [this] {
        firstWaiting_.invalidate();
        settled_ = true;
        ServeWaiting();
        settled_ = false;
    });
    QObject::connect(&idleSweep_, &QTimer::timeout, &idleSweep_, [this] { SweepIdle(); });
    refusalWindow_.setSingleShot(true);
    QObject::connect(&refusalWindow_, &QTimer::timeout, &refusalWindow_, [this] { SummariseRefusals(); });
    serverSocket_->setListenBacklogSize(MostWaitingConnections);
}

TSocketServer::~TSocketServer() { Close(); }

void TSocketServer::LogRefusal(const QString &text)
{
    if (!refusalWindow_.isActive()) {
        refusalsLogged_ = 0;
        refusalsCounted_ = 0;
        refusalWindow_.start(RefusalWindowMs);
    }
    if (refusalsLogged_ < RefusalLines) {
        ++refusalsLogged_;
        Log(text);
    } else {
        ++refusalsCounted_;
    }
}

void TSocketServer::SummariseRefusals()
{
    if (refusalsCounted_ > 0)
        Log(QString::number(refusalsCounted_) +
            QStringLiteral(" more clients were refused or closed within the minute (not logged one by one)"));
    refusalsLogged_ = 0;
    refusalsCounted_ = 0;
    refusalWindow_.stop();
}

bool TSocketServer::UnknownPeerAllowed()
{
    if (!unknownClock_.isValid()) {
        unknownClock_.start();
        unknownTokens_ = UnknownBurst;
    }
    unknownTokens_ = qMin(UnknownBurst, unknownTokens_ + double(unknownClock_.restart()) * UnknownPerSecond / 1000.0);
    if (unknownTokens_ < 1)
        return false;
    unknownTokens_ -= 1;
    return true;
}

void TSocketServer::Drop(TClient &client)
{
    QIODevice *device = client.Device;
    client.Device = nullptr;
    if (!device)
        return;
    Abort(device);
    device->deleteLater();
}

void TSocketServer::Forget(const TClientPtr &client) { connections_.removeAll(client); }

// A reply that must reach the client before the connection (or the program)
// ends: what the system has not taken yet is waited for, briefly.
void TSocketServer::Deliver(TClient &client, const QByteArray &bytes)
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

// The secret line (RequestFraming::TakeSecret). False when the client is to
// be refused.
bool TSocketServer::TakeSecret(TClient &client, QByteArray &text)
{
    return RequestFraming::TakeSecret(secret_, text, client.Trusted);
}

void TSocketServer::ServeOne(const TClientPtr &client)
{
    QIODevice *device = client->Device;
    // A client that left after sending its request (before it was let in)
    // is still answered as far as it can be: its request runs.
    if (!device)
        return;
    switch (RequestFraming::ServeAction(device->bytesAvailable(), device->bytesToWrite(), settled_)) {
    case TServe::Nothing:
        return;
    case TServe::Hold:
        client->Held = true; // served again once it has read (Written)
        return;
    case TServe::Refuse: // refused whole
    case TServe::Wait:   // a long request waits until it is whole
        ClientRead(client);
        return;
    case TServe::Serve:
        break;
    }
    QByteArray text = device->read(MaxRequestBytes);
    client->Idle.restart();
    if (!TakeSecret(*client, text)) {
        LogRefusal(QStringLiteral("a client from ") + client->Peer +
                   QStringLiteral(" is refused: it is not the user's and sent no valid secret"));
        Drop(*client);
        Forget(client);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    serving_ = client;
    const QByteArray reply = host_.Execute(text, client->State);
    serving_.reset();
    // A request may have closed the program's windows or the server, or the
    // client may have gone meanwhile.
    Deliver(*client, reply);
    // Held clients are not served, so their output stays within two
    // replies; one beyond that is closed rather than kept in memory.
    if (client->Device && client->Device->bytesToWrite() > 2 * MaxUnsentBytes) {
        Log(QStringLiteral("the client from ") + client->Peer +
            QStringLiteral(" does not read its replies; the connection is closed"));
        Drop(*client);
        Forget(client);
        return;
    }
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
void TSocketServer::ServeWaiting()
{
    const QList<TClientPtr> connections = connections_;
    for (const TClientPtr &client : connections)
        ServeOne(client);
}

// A read event: text longer than a request may be closes its connection
// at once, whole. A short request (every client's ordinary one) is served
// at once; a long one may still be arriving in pieces, so it is served once
// the connection has been quiet a moment, and refused whole if it grows
// past the limit meanwhile.
void TSocketServer::ClientRead(const TClientPtr &client)
{
    QIODevice *device = client->Device;
    if (!device)
        return;
    const qint64 waiting = device->bytesAvailable();
    const TRead action = RequestFraming::ReadAction(waiting, settle_.isActive());
    if (action == TRead::Refuse) {
        LogRefusal(QStringLiteral("a request longer than ") + QString::number(MaxRequestBytes) +
                   QStringLiteral(" bytes from ") + client->Peer + QStringLiteral("; the connection is closed"));
        Drop(*client);
        Forget(client);
        return;
    }
    if (action == TRead::ServeNow) {
        ServeWaiting();
        return;
    }
    if (!firstWaiting_.isValid())
        firstWaiting_.start();
    const int delay = RequestFraming::SettleDelay(firstWaiting_.elapsed());
    if (delay >= 0)
        settle_.start(delay);
    else if (!settle_.isActive())
        settle_.start(0);
}

int TSocketServer::CountOf(TKind kind) const
{
    int count = 0;
    for (const TClientPtr &client : connections_)
        count += client->Kind == kind ? 1 : 0;
    return count;
}

// A client whose owner is not known has a short time for its secret line:
// a silent one must not hold a place until the idle time.
void TSocketServer::AwaitSecret(const TClientPtr &client)
{
    const std::weak_ptr<TClient> weak = client;
    QTimer::singleShot(secretTimeoutMs_, client->Device.data(), [this, weak] {
        const auto c = weak.lock();
        if (!c || c->Trusted || c == serving_)
            return;
        LogRefusal(QStringLiteral("a client from ") + c->Peer + QStringLiteral(" is closed: it sent no secret within ") +
                   QString::number(secretTimeoutMs_) + QStringLiteral(" ms"));
        Drop(*c);
        Forget(c);
    });
}

// Some of a client's output went out: a held client is served again once
// what waits for it is within the limit.
void TSocketServer::Written(const TClientPtr &client)
{
    QIODevice *device = client->Device;
    if (!client->Held || !device || device->bytesToWrite() > MaxUnsentBytes)
        return;
    client->Held = false;
    if (device->bytesAvailable() > 0)
        ClientRead(client);
}

// Common to both kinds of connection. False when the connection was refused.
bool TSocketServer::Admit(QIODevice *device, const QString &peer, TKind kind)
{
    // The connection belongs to the list, not to the server object: a server
    // closed while a request runs must not delete the connection under it.
    device->setParent(nullptr);
    const int count = CountOf(kind);
    if (count >= maxConnections_) {
        LogRefusal(QStringLiteral("a client from ") + peer + QStringLiteral(" is refused: already ") +
                   QString::number(count) + QStringLiteral(" connections"));
        Abort(device);
        device->deleteLater();
        return false;
    }
    auto client = std::make_shared<TClient>();
    client->Device = device;
    client->Peer = peer;
    client->Kind = kind;
    client->Trusted = kind != TKind::OtherTcp;
    client->Idle.start();
    connections_.append(client);
    const std::weak_ptr<TClient> weak = client;
    QObject::connect(device, &QIODevice::readyRead, device, [this, weak] {
        if (const auto c = weak.lock())
            ClientRead(c);
    });
    QObject::connect(device, &QIODevice::bytesWritten, device, [this, weak] {
        if (const auto c = weak.lock())
            Written(c);
    });
    if (!client->Trusted)
        AwaitSecret(client);
    return true;
}

void TSocketServer::Disconnected(const std::weak_ptr<TClient> &weak)
{
    const auto client = weak.lock();
    if (!client || client == serving_)
        return;
    if (QIODevice *device = client->Device) {
        client->Device = nullptr;
        device->deleteLater();
    }
    Forget(client);
}

void TSocketServer::AdmitTcp(QTcpSocket *connection, const QString &peer, bool own)
{
    if (!own && !UnknownPeerAllowed()) {
        LogRefusal(QStringLiteral("a client from ") + peer +
                   QStringLiteral(" is refused: too many clients of unknown owner came lately"));
        Abort(connection);
        connection->deleteLater();
        return;
    }
    if (!Admit(connection, peer, own ? TKind::OwnTcp : TKind::OtherTcp))
        return;
    const std::weak_ptr<TClient> weak = connections_.last();
    QObject::connect(connection, &QTcpSocket::errorOccurred, connection,
                     [this, connection](QAbstractSocket::SocketError error) {
                         // A client that closes its end has said goodbye; that is no error.
                         if (error != QAbstractSocket::RemoteHostClosedError)
                             Log(SocketErrorText(error) + QStringLiteral(" ErrorCode: ") +
                                 QString::number(int(error)) + QStringLiteral(" (") + connection->errorString() +
                                 u')');
                     });
    QObject::connect(connection, &QTcpSocket::disconnected, connection, [this, weak] { Disconnected(weak); });
    if (connection->bytesAvailable() > 0)
        ClientRead(weak.lock());
}

void TSocketServer::AcceptTcpConnections()
{
    while (QTcpSocket *connection = serverSocket_->nextPendingConnection()) {
        const QString peer = connection->peerAddress().toString() + u':' + QString::number(connection->peerPort());
        // Qt stops reading from the system once this much waits unread, so a
        // request that does not fit shows as one byte too many.
        connection->setReadBufferSize(MaxRequestBytes + 1);
        // The owner of a connection from this machine is asked of the kernel
        // at once (one query for the one connection, microseconds however
        // many the machine holds): no connection waits for it, so no number
        // of strangers' connections can make the user's wait or be refused.
        bool own = false;
        if (IsLoopback(connection->peerAddress())) {
            const auto owner = CSvrPeers::TcpClientOwner(connection->peerAddress(), connection->peerPort(),
                                                         connection->localAddress(), connection->localPort());
            own = owner && *owner == CSvrPeers::OwnUser();
        }
        AdmitTcp(connection, peer, own);
    }
}

void TSocketServer::AcceptLocalConnections()
{
    while (QLocalSocket *connection = localServer_->nextPendingConnection()) {
        connection->setReadBufferSize(MaxRequestBytes + 1);
        // Only the user can reach the socket inside the private folder.
        if (!Admit(connection, QStringLiteral("the local socket"), TKind::Local))
            continue;
        const std::weak_ptr<TClient> weak = connections_.last();
        QObject::connect(connection, &QLocalSocket::disconnected, connection, [this, weak] { Disconnected(weak); });
        if (connection->bytesAvailable() > 0)
            ClientRead(weak.lock());
    }
}

// Connections that sent nothing for the idle time are closed: a client that
// forgets its connection must not hold a descriptor for ever.
void TSocketServer::SweepIdle()
{
    const QList<TClientPtr> connections = connections_;
    for (const TClientPtr &client : connections)
        if (client != serving_ && client->Idle.elapsed() >= idleTimeoutMs_) {
            Log(QStringLiteral("the idle connection from ") + client->Peer + QStringLiteral(" is closed"));
            Drop(*client);
            Forget(client);
        }
}

void TSocketServer::CloseConnections()
{
    const QList<TClientPtr> connections = connections_;
    connections_.clear();
    for (const TClientPtr &client : connections) {
        if (client == serving_)
            client->CloseAfterReply = true; // its reply goes out first
        else
            Drop(*client);
    }
}

void TSocketServer::OpenLocalSocket(const QString &name)
{
    QLocalServer &local = *localServer_;
    if (local.isListening())
        return;
    if (name.isEmpty()) {
        Log(QStringLiteral("no private runtime folder: the local socket is not offered"));
        return;
    }
    // Inside the private folder a socket left behind is ours and stale.
    QLocalServer::removeServer(name);
    if (!local.listen(name))
        Log(QStringLiteral("the local socket cannot listen on ") + name + QStringLiteral(": ") + local.errorString());
}

void TSocketServer::UpdateIdleSweep() { idleSweep_.start(qBound(10, idleTimeoutMs_ / 4, 10000)); }

bool TSocketServer::Open(const TSettings &settings)
{
    QTcpServer &server = *serverSocket_;
    const QHostAddress address = ListenAddress(settings.AnyAddress);
    if (server.isListening() && server.serverAddress() != address) {
        CloseConnections();
        server.close();
    }
    secret_ = settings.Secret;
    maxConnections_ = settings.MaxConnections;
    idleTimeoutMs_ = settings.IdleTimeoutMs;
    secretTimeoutMs_ = settings.SecretTimeoutMs;
    if (!server.isListening() && !server.listen(address, settings.Port))
        Log(QStringLiteral("the request server cannot listen on ") + address.toString() + u':' +
            QString::number(settings.Port) + QStringLiteral(": ") + server.errorString());
    if (!server.isListening())
        return false;
    OpenLocalSocket(settings.LocalName);
    UpdateIdleSweep();
    return true;
}

void TSocketServer::SetLimits(int maxConnections, int idleTimeoutMs, int secretTimeoutMs)
{
    maxConnections_ = maxConnections;
    idleTimeoutMs_ = idleTimeoutMs;
    secretTimeoutMs_ = secretTimeoutMs;
    if (idleSweep_.isActive())
        UpdateIdleSweep();
}

void TSocketServer::Close()
{
    CloseConnections();
    SummariseRefusals();
    settle_.stop();
    idleSweep_.stop();
    if (localServer_->isListening())
        localServer_->close();
    if (serverSocket_->isListening()) {
        serverSocket_->close();
        Log(QStringLiteral("the request server is closed"));
    }
}

bool TSocketServer::IsListening() const { return serverSocket_->isListening(); }

uint16_t TSocketServer::Port() const { return serverSocket_->isListening() ? serverSocket_->serverPort() : 0; }

QString TSocketServer::LocalName() const { return localServer_->fullServerName(); }

int TSocketServer::ConnectionCount() const
{
    int count = 0;
    for (const TClientPtr &client : connections_)
        count += client->Device ? 1 : 0;
    return count;
}

qint64 TSocketServer::UnsentBytes() const
{
    qint64 bytes = 0;
    for (const TClientPtr &client : connections_)
        if (const QIODevice *device = client->Device)
            bytes += device->bytesToWrite();
    return bytes;
}


} // namespace RequestServerModule
