#pragma once
// Whose program a TCP client on this machine is (see shell/CSvrPeers.h for
// who is served): asked of the system's socket diagnostics for the one
// connection. Part of the request server module, since it speaks in Qt
// Network's addresses.
#include <QHostAddress>

#include <optional>

namespace CSvrPeers {

// The owner (user id) of the TCP connection whose client end is
// Peer:PeerPort and whose server end is Local:LocalPort; none when the
// system does not know the connection (or cannot be asked). One query of
// the kernel (NETLINK_SOCK_DIAG) for this connection alone: its time does
// not grow with the connections of the machine. Safe on any thread.
std::optional<unsigned> TcpClientOwner(const QHostAddress &Peer, quint16 PeerPort, const QHostAddress &Local,
                                       quint16 LocalPort);
// The effective user id of this process.
unsigned OwnUser();

} // namespace CSvrPeers
