#include "shell/CSvrPeers.h"

#include "core/KyvTypes.h"
#include "platform/SingleInstance.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace CSvrPeers {

namespace {

// One "address:port" field of /proc/net/tcp or tcp6. The kernel prints each
// 32-bit word of the address as the number the host reads from network
// order, and the port as a plain number.
bool ParseEndpoint(const QByteArray &field, QHostAddress &address, quint16 &port)
{
    const int colon = field.indexOf(':');
    if (colon < 0)
        return false;
    const QByteArray hex = field.left(colon);
    bool ok = false;
    port = quint16(field.mid(colon + 1).toUInt(&ok, 16));
    if (!ok || (hex.size() != 8 && hex.size() != 32))
        return false;
    unsigned char bytes[16] = {};
    for (int word = 0; word < hex.size() / 8; ++word) {
        const uint32_t value = hex.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        std::memcpy(bytes + word * 4, &value, 4);
    }
    if (hex.size() == 8) {
        uint32_t networkOrder = 0;
        std::memcpy(&networkOrder, bytes, 4);
        address.setAddress(ntohl(networkOrder));
    } else {
        address.setAddress(bytes);
    }
    return true;
}

bool SameAddress(const QHostAddress &a, const QHostAddress &b)
{
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

std::optional<unsigned> FindOwner(const QString &table, const QHostAddress &peer, quint16 peerPort,
                                  const QHostAddress &local, quint16 localPort)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The table is made as it is read; readAll of a proc file stops early.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        QHostAddress from, to;
        quint16 fromPort = 0, toPort = 0;
        if (!ParseEndpoint(fields[1], from, fromPort) || !ParseEndpoint(fields[2], to, toPort))
            continue;
        if (fromPort != peerPort || toPort != localPort || !SameAddress(from, peer) || !SameAddress(to, local))
            continue;
        bool ok = false;
        const unsigned uid = fields[7].toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

bool IsPrivateFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

QByteArray ReadPrivateFile(const QString &name)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray text;
    if (IsPrivateFile(fd)) {
        char buffer[256];
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        if (read > 0)
            text = QByteArray(buffer, int(read)).trimmed();
    }
    ::close(fd);
    return text;
}

} // namespace

std::optional<unsigned> TcpClientOwner(const QHostAddress &Peer, quint16 PeerPort, const QHostAddress &Local,
                                       quint16 LocalPort)
{
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"})
        if (const auto owner = FindOwner(QString::fromLatin1(table), Peer, PeerPort, Local, LocalPort))
            return owner;
    return std::nullopt;
}

unsigned OwnUser() { return unsigned(::geteuid()); }

QString SecretFile() { return KyvTypes::UDPath + QStringLiteral("Server.Secret"); }

QByteArray ReadOrMakeSecret()
{
    const QString name = SecretFile();
    const QByteArray kept = ReadPrivateFile(name);
    if (kept.size() >= 32)
        return kept;
    // Missing, short, or readable by others: a new one replaces it.
    QFile::remove(name);
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return QByteArray();
    QByteArray random(32, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    const QByteArray secret = random.toHex();
    const QByteArray line = secret + "\n";
    const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    if (!written) {
        QFile::remove(name);
        return QByteArray();
    }
    return secret;
}

QString LocalSocketName()
{
    const QString folder = Platform::RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Requests");
}

} // namespace CSvrPeers
