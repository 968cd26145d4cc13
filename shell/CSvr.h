#pragma once
// The transports of the request interpreter (unit CSvr): a TCP server on
// port 37000 and a local socket that other programs send requests to, and
// the automation object on the session bus (CSvrBus). All hand the request
// text to FServer::ExecuteRemoteRequest and send its reply back unchanged.
//
// The socket server opens only when the user switches socket support on in
// the preferences, and closes when it is switched off. It listens on the
// loopback address; other machines reach it only when the [Registry] key
// "SocketsAllowNetwork" of User.Ini is "1". While it is open the empty marker
// file "Server.Kyv" lies in the user data folder. Loopback is no boundary
// between the accounts of one computer: who is served is in CSvrPeers.h.
//
// There is no framing: the text that waits on a connection once it has been
// quiet for a moment is one request (at most 64 KiB; a connection that sends
// more is closed and none of it runs). A line "Secret " + the secret at the
// start of a request is taken off whoever sends it, and no reply quotes it.
// Connections stay open after the reply; the client closes them, or the
// server after the idle time. A client whose owner is not known has a short
// time to send its secret before it is closed. Beyond the most connections,
// a new client is closed at once and the others are served on; the clients
// of unknown owner, the user's TCP clients and the local socket each have
// the most of their own, so that no other account can keep the user's
// programs out. A client that does not read its replies is not served while
// more than one reply waits for it, and is closed if its unsent output still
// grows. Each client keeps its own reply separator. Socket errors are
// logged; nothing is shown on the screen.
//
// The sockets are a module (libkyvrequests.so beside the program, see
// shell/requests/RequestServerModule.h) loaded when the server first opens;
// without it the server does not open, and the log says why.
#include <QString>

#include <cstdint>

namespace CSvr {

constexpr uint16_t DefaultServerPort = 37000;
// The most a connection may send at one read event.
constexpr qint64 MaxRequestBytes = 64 * 1024;
// The most reply bytes that may wait for a client before its further
// requests wait too: one reply at its largest.
constexpr qint64 MaxUnsentBytes = 4 * 1024 * 1024;

// Start-up, before the main window exists: prepares the socket server (not
// listening) and offers the automation object on the session bus.
void InitializationCSvr();
// Program end: closes everything and frees it.
void FinalizationCSvr();

// Opens the socket server (the preferences were applied with socket
// support on): true when it listens, and "Server.Kyv" is written. Opening
// an open server keeps it (a changed network choice re-opens it) and writes
// the marker again. False when the port is taken: the marker is removed.
bool OpenServerTransportLayer();
// The preferences were applied with socket support off: the server stops
// listening, its connections close and "Server.Kyv" is removed.
void CloseSocketServer();
// Shut-down: the same as CloseSocketServer.
void CloseServerTransportLayer();
bool IsSocketServerActive();

// The marker file's full name.
QString ServerMarkerFile();

// The port the server listens on: DefaultServerPort unless a test chose
// another (0: any free port; ListeningPort then tells which).
void SetServerPort(uint16_t Port);
uint16_t ListeningPort();
// The connections the server holds now.
int ConnectionCount();
// The reply bytes waiting for their clients to read them.
qint64 UnsentBytes();
// The local socket's full name while the server is open.
QString LocalSocketName();

// How many connections at once (of each kind), how long one may stay
// silent, and how long a client of unknown owner has for its secret line.
struct TLimits {
    int MaxConnections = 32;
    int IdleTimeoutMs = 5 * 60 * 1000;
    int SecretTimeoutMs = 2000;
};
void SetLimits(const TLimits &Limits);
TLimits Limits();

// The folder the request server module is loaded from: the program's own
// unless a test chose another (empty: the program's again). The server is
// closed; the next opening loads the module from there.
void SetModuleFolder(const QString &Folder);
// The module's full file name.
QString ModuleFilePath();

// Installs the start-up, shut-down and program-end steps into the services.
void InstallServiceHooks();

} // namespace CSvr
