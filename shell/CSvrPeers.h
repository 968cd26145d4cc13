#pragma once
// Who may drive the request server. Requests read the user's notes, change
// the options and can end the program, so only the user's own programs are
// served without question:
//  - the local socket lies in the user's private runtime folder (mode 0700,
//    the socket itself 0600), which no other account can enter;
//  - a TCP client on this machine is served when the system's socket table
//    names the user as the owner of its end of the connection;
//  - any other TCP client (another account, another computer) must first send
//    the line "Secret " + the text of the file "Server.Secret" in the user's
//    data folder, which only the user can read (mode 0600).
#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

namespace CSvrPeers {

// The owner (user id) of the TCP connection whose client end is
// Peer:PeerPort and whose server end is Local:LocalPort, read from the
// system's socket tables; none when the connection is not listed.
std::optional<unsigned> TcpClientOwner(const QHostAddress &Peer, quint16 PeerPort, const QHostAddress &Local,
                                       quint16 LocalPort);
// The effective user id of this process.
unsigned OwnUser();

// The secret file's full name, and its text: made (random, mode 0600) when
// it is missing or others may read it. Empty when it cannot be written.
QString SecretFile();
QByteArray ReadOrMakeSecret();

// The first line a client without a known owner must send.
inline const QByteArray SecretWord = "Secret ";

// The local socket's full name: "Requests" in the private runtime folder;
// empty when there is none.
QString LocalSocketName();

} // namespace CSvrPeers
