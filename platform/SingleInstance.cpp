#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {

namespace {

const QByteArray FocusRequest = "BringToFront\n";
// What a connection may hold unread before its oldest bytes go: a client
// that never says the request must not grow this process.
constexpr qsizetype MostPending = 4096;
// As many waiting connections as QLocalServer allowed.
constexpr int ListenBacklog = 50;

// The folder exists, is a real folder (no link), belongs to this user and
// admits nobody else.
bool IsPrivateFolder(const QString &folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The socket address of Path; false when the path does not fit.
bool SocketAddress(const QByteArray &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// A connection to the socket at Path, or -1 when nobody listens there. A
// listener whose queue is full is tried again until the time is up.
int ConnectTo(const QString &path, int timeoutMs)
{
    sockaddr_un address;
    if (!SocketAddress(QFile::encodeName(path), address))
        return -1;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int fd = NewSocket();
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        if (error == EINPROGRESS) {
            pollfd ready {fd, POLLOUT, 0};
            int pending = 0;
            socklen_t size = sizeof pending;
            if (::poll(&ready, 1, int(deadline.remainingTime())) == 1 &&
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending == 0)
                return fd;
        }
        ::close(fd);
        if ((error != EAGAIN && error != EINTR) || deadline.hasExpired())
            return -1;
        QThread::msleep(10);
    }
}

// Sends all of Bytes before the time is up.
bool SendAll(int fd, const QByteArray &bytes, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd ready {fd, POLLOUT, 0};
        if (deadline.hasExpired() || ::poll(&ready, 1, int(deadline.remainingTime())) != 1)
            return false;
    }
    return true;
}

} // namespace

// One accepted connection: what it sent so far, and the watch on it.
struct TSingleInstance::TConnection {
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Readable;
    QByteArray Received;
    ~TConnection()
    {
        // Its own signal may be running: the notifier goes once it returns.
        Readable->setEnabled(false);
        Readable.release()->deleteLater();
        ::close(Fd);
    }
};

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
}

TSingleInstance::~TSingleInstance() { Close(); }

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
    if (IsClaimed() || serverName_.isEmpty())
        return false;
    const int probe = ConnectTo(serverName_, 1000);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

TSingleInstance::TClaim TSingleInstance::Claim()
{
    if (IsClaimed())
        return TClaim::Claimed;
    if (serverName_.isEmpty())
        return TClaim::Failed;
    QLockFile lock(serverName_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000))
        return TClaim::Failed;
    if (IsHeldByOther())
        return TClaim::HeldByOther;
    return Listen() ? TClaim::Claimed : TClaim::Failed;
}

bool TSingleInstance::Listen()
{
    const QByteArray path = QFile::encodeName(serverName_);
    sockaddr_un address;
    if (!SocketAddress(path, address))
        return false;
    // Nobody answers on the name: a socket left by a copy that crashed is stale.
    ::unlink(path.constData());
    const int fd = NewSocket();
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // The folder admits nobody else; the socket itself is the user's alone too.
    struct stat made {};
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, ListenBacklog) != 0 ||
        ::lstat(path.constData(), &made) != 0) {
        ::close(fd);
        ::unlink(path.constData());
        return false;
    }
    listener_ = fd;
    socketDevice_ = made.st_dev;
    socketInode_ = made.st_ino;
    accepting_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(accepting_.get(), &QSocketNotifier::activated, this, &TSingleInstance::OnNewConnection);
    return true;
}

void TSingleInstance::Close()
{
    connections_.clear();
    if (listener_ < 0)
        return;
    accepting_.reset();
    ::close(listener_);
    listener_ = -1;
    // Only the socket this process made: another copy may have taken the
    // name since (it found this one not answering).
    const QByteArray path = QFile::encodeName(serverName_);
    struct stat now {};
    if (::lstat(path.constData(), &now) == 0 && now.st_dev == socketDevice_ && now.st_ino == socketInode_)
        ::unlink(path.constData());
}

bool TSingleInstance::BroadcastFocus(int TimeoutMs)
{
    if (serverName_.isEmpty())
        return false;
    const int fd = ConnectTo(serverName_, TimeoutMs);
    if (fd < 0)
        return false;
    // The holder reads what was sent even after this end has closed.
    const bool written = SendAll(fd, FocusRequest, TimeoutMs);
    ::close(fd);
    return written;
}

void TSingleInstance::OnNewConnection()
{
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none waits (or the system refuses more for now)
        }
        auto connection = std::make_unique<TConnection>();
        connection->Fd = fd;
        connection->Readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(connection->Readable.get(), &QSocketNotifier::activated, this, [this, fd] { OnReadable(fd); });
        connections_[fd] = std::move(connection);
    }
}

// A probe connects and leaves without a word; only the request counts.
void TSingleInstance::OnReadable(int fd)
{
    const auto found = connections_.find(fd);
    if (found == connections_.end())
        return;
    TConnection &connection = *found->second;
    bool ended = false;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            connection.Received.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = n == 0 || errno != EAGAIN;
        break;
    }
    bool requested = false;
    if (connection.Received.contains(FocusRequest)) {
        connection.Received.clear();
        requested = true;
    } else if (connection.Received.size() > MostPending) {
        // Keep what may be the start of the request.
        connection.Received = connection.Received.right(FocusRequest.size() - 1);
    }
    if (ended)
        Drop(fd);
    // Last: the window brought forward may run the event loop meanwhile.
    if (requested)
        emit FocusRequested();
}

void TSingleInstance::Drop(int fd) { connections_.erase(fd); }

} // namespace Platform
