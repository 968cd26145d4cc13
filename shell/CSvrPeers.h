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
//
// The owner of a TCP client is read in the request server module
// (shell/requests/PeerOwner.h); the rest is the program's.
#include <QByteArray>
#include <QString>

namespace CSvrPeers {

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
