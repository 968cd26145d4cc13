#include "shell/requests/PeerOwner.h"

#include <QFile>
#include <QList>

#include <arpa/inet.h>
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

} // namespace CSvrPeers
