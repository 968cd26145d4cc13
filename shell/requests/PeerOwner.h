#pragma once
// Whose program a TCP client on this machine is (see shell/CSvrPeers.h for
// who is served): read from the system's socket tables. Part of the request
// server module, since it speaks in Qt Network's addresses.
#include <QHostAddress>

#include <optional>

namespace CSvrPeers {

// The owner (user id) of the TCP connection whose client end is
// Peer:PeerPort and whose server end is Local:LocalPort, read from the
// system's socket tables; none when the connection is not listed.
std::optional<unsigned> TcpClientOwner(const QHostAddress &Peer, quint16 PeerPort, const QHostAddress &Local,
                                       quint16 LocalPort);
// The effective user id of this process.
unsigned OwnUser();

} // namespace CSvrPeers
