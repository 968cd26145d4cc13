#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

#include <memory>

namespace Platform {

namespace {

const QByteArray FocusRequest = "BringToFront\n";

} // namespace

TSingleInstance::TSingleInstance(const QString &InstanceName, QObject *parent)
    : QObject(parent), instanceName_(InstanceName), serverName_(ServerName(InstanceName))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
}

TSingleInstance::~TSingleInstance() { server_.close(); }

QString TSingleInstance::ServerName(const QString &InstanceName)
{
    const QByteArray hash = QCryptographicHash::hash(InstanceName.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("Valdrune-") + QString::fromLatin1(hash);
}

bool TSingleInstance::IsHeldByOther() const
{
    if (server_.isListening())
        return false;
    QLocalSocket probe;
    probe.connectToServer(serverName_);
    const bool connected = probe.waitForConnected(1000);
    if (connected)
        probe.disconnectFromServer();
    return connected;
}

TSingleInstance::TClaim TSingleInstance::Claim()
{
    if (server_.isListening())
        return TClaim::Claimed;
    QLockFile lock(QDir::tempPath() + QLatin1Char('/') + serverName_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000))
        return TClaim::Failed;
    if (IsHeldByOther())
        return TClaim::HeldByOther;
    // Nobody answers on the name: a socket left by a copy that crashed is stale.
    QLocalServer::removeServer(serverName_);
    return server_.listen(serverName_) ? TClaim::Claimed : TClaim::Failed;
}

bool TSingleInstance::BroadcastFocus(int TimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    socket.write(FocusRequest);
    const bool written = socket.waitForBytesWritten(TimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(TimeoutMs);
    return written;
}

void TSingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        // A probe connects and leaves without a word; only the request counts.
        auto received = std::make_shared<QByteArray>();
        auto take = [this, socket, received] {
            received->append(socket->readAll());
            if (received->contains(FocusRequest)) {
                received->clear();
                emit FocusRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, take);
        connect(socket, &QLocalSocket::disconnected, this, [socket, take] {
            take();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            take();
    }
}

} // namespace Platform
