#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace Platform {

namespace {

const QByteArray FocusRequest = "BringToFront\n";

// The folder exists, is a real folder (no link), belongs to this user and
// admits nobody else.
bool IsPrivateFolder(const QString &folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

QString RuntimeFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty() || !IsPrivateFolder(base))
        return QString();
    const QString folder = base + QStringLiteral("/Valdrune");
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return IsPrivateFolder(folder) ? folder : QString();
}

TSingleInstance::TSingleInstance(const QString &InstanceName, QObject *parent)
    : QObject(parent), instanceName_(InstanceName), serverName_(ServerPath(InstanceName))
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

QString TSingleInstance::ServerPath(const QString &InstanceName)
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + ServerName(InstanceName);
}

bool TSingleInstance::IsHeldByOther() const
{
    if (server_.isListening() || serverName_.isEmpty())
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
    if (serverName_.isEmpty())
        return TClaim::Failed;
    QLockFile lock(serverName_ + QStringLiteral(".lock"));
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
    if (serverName_.isEmpty())
        return false;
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
