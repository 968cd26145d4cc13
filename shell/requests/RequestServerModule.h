#pragma once
// The request server's sockets as a module. The program does not link Qt
// Network: the TCP server, the local socket and their connections live in
// libkyvrequests.so beside the program, loaded the first time the server
// opens (shell/CSvr.cpp), so a start maps none of Qt Network nor the
// libraries it brings. The program keeps the rest: the choice of address and
// port, the secret, the marker file, the log, and running each request.
//
// The entries are plain C names so that the loader finds them by name; what
// they return are this program's own classes, so a module is used only when
// its interface number is the program's own (the two are built from the same
// sources).
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace RequestServerModule {

// What the program keeps for each client between its requests (set by its
// own requests only).
struct TClientState {
    QString Separator; // empty: the interpreter's default
};

// What the program does for the sockets.
class THost {
public:
    virtual ~THost() = default;
    // Runs one request (the bytes a client sent, without its secret line)
    // for the client whose state is State, and gives the reply's bytes. It
    // may close the server, or end the program, before it returns.
    virtual QByteArray Execute(const QByteArray &request, TClientState &state) = 0;
    // A line of the start-up log (socket errors, refused clients).
    virtual void Log(const QString &text) = 0;
};

// How the server listens, and whom it serves (shell/CSvr.h, CSvrPeers.h).
struct TSettings {
    bool AnyAddress = false; // every address, not only loopback
    uint16_t Port = 0;       // 0: any free port
    QString LocalName;       // the local socket's full name; empty: none is offered
    QByteArray Secret;       // what a client of unknown owner sends first; empty: none is served
    int MaxConnections = 32;   // on the TCP port, and again on the local socket
    int IdleTimeoutMs = 5 * 60 * 1000;
    int SecretTimeoutMs = 2000; // for a client of unknown owner to send its secret
};

// The sockets: a TCP server, a local socket and the connections they took,
// served in connection order through the program's event loop.
class TServer {
public:
    virtual ~TServer() = default;
    // Listens as Settings say. An open server keeps its connections unless
    // the address changed (then it re-opens); the secret and the limits are
    // taken anew. False when the TCP port cannot be had (logged).
    virtual bool Open(const TSettings &settings) = 0;
    virtual void SetLimits(int maxConnections, int idleTimeoutMs, int secretTimeoutMs) = 0;
    // Stops listening and closes every connection; the one whose request
    // runs now closes after its reply.
    virtual void Close() = 0;
    virtual bool IsListening() const = 0;
    virtual uint16_t Port() const = 0;
    // The local socket's full name; empty when it does not listen.
    virtual QString LocalName() const = 0;
    virtual int ConnectionCount() const = 0;
    // The reply bytes that wait for their clients to read them.
    virtual qint64 UnsentBytes() const = 0;
    // A request runs now: the server must not be deleted under it.
    virtual bool IsServing() const = 0;
};

// Raised whenever a class above or an entry below changes its shape.
constexpr int kInterfaceVersion = 2;

// The module's file name (a CMake MODULE library named kyvrequests).
constexpr const char *kFileName = "libkyvrequests.so";

constexpr const char *kVersionEntry = "KyvRequestsInterfaceVersion";
constexpr const char *kServerEntry = "KyvRequestsCreateServer";

using TVersionFn = int (*)();
// A new server the caller owns, serving through Host (which outlives it).
using TServerFn = TServer *(*)(THost *host);

} // namespace RequestServerModule
