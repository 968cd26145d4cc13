#pragma once
// The request server's sockets on Qt Network: the code of the request
// server module (see RequestServerModule.h for what it does and what the
// program keeps). The rules it serves by are shell/CSvr.h's.
#include "shell/requests/RequestServerModule.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

class QIODevice;
class QLocalServer;
class QTcpServer;
class QTcpSocket;

namespace RequestServerModule {

class TSocketServer : public TServer {
public:
    explicit TSocketServer(THost &host);
    ~TSocketServer() override;

    bool Open(const TSettings &settings) override;
    void SetLimits(int maxConnections, int idleTimeoutMs, int secretTimeoutMs) override;
    void Close() override;
    bool IsListening() const override;
    uint16_t Port() const override;
    QString LocalName() const override;
    int ConnectionCount() const override;
    qint64 UnsentBytes() const override;
    bool IsServing() const override { return serving_ != nullptr; }

private:
    // Each kind of connection has the most connections of its own: clients
    // of unknown owner cannot fill the places of the user's programs.
    enum class TKind { Local, OwnTcp, OtherTcp };
    // One client connection, on the TCP port or on the local socket.
    struct TClient {
        QPointer<QIODevice> Device;
        QString Peer;          // for the log
        TKind Kind = TKind::OtherTcp;
        bool Trusted = false;  // its owner is known to be the user, or it sent the secret
        bool CloseAfterReply = false;
        bool Held = false;     // its replies wait unread: its requests wait too
        QElapsedTimer Idle;    // since its last request (or since it came)
        TClientState State;
    };
    using TClientPtr = std::shared_ptr<TClient>;

    void Log(const QString &text) { host_.Log(text); }
    // A line about a refused or closed client: the first few of a while are
    // written as they stand, the rest counted and summed up in one line, so
    // that a client connecting in a loop cannot fill the user's log.
    void LogRefusal(const QString &text);
    void SummariseRefusals();
    // Whether one more client of unknown owner may be let in now: a client
    // connecting in a loop is refused past a rate, at once.
    bool UnknownPeerAllowed();
    void AdmitTcp(QTcpSocket *connection, const QString &peer, bool own);
    void Drop(TClient &client);
    void Forget(const TClientPtr &client);
    void Deliver(TClient &client, const QByteArray &bytes);
    bool TakeSecret(TClient &client, QByteArray &text);
    void ServeOne(const TClientPtr &client);
    void ServeWaiting();
    void ClientRead(const TClientPtr &client);
    bool Admit(QIODevice *device, const QString &peer, TKind kind);
    int CountOf(TKind kind) const;
    void AwaitSecret(const TClientPtr &client);
    void Written(const TClientPtr &client);
    void Disconnected(const std::weak_ptr<TClient> &weak);
    void AcceptTcpConnections();
    void AcceptLocalConnections();
    void SweepIdle();
    void CloseConnections();
    void OpenLocalSocket(const QString &name);
    void UpdateIdleSweep();

    THost &host_;
    std::unique_ptr<QTcpServer> serverSocket_;
    std::unique_ptr<QLocalServer> localServer_;
    QList<TClientPtr> connections_;
    QByteArray secret_;
    int maxConnections_ = 32;
    int idleTimeoutMs_ = 5 * 60 * 1000;
    int secretTimeoutMs_ = 2000;
    // Text that arrives in several pieces is one request: reading waits until
    // the connection has been quiet a moment (or a request has waited long).
    QTimer settle_;
    QElapsedTimer firstWaiting_;
    bool settled_ = false; // the quiet moment has passed: long requests are served too
    QTimer idleSweep_;
    // Clients of unknown owner let in lately: a bucket of UnknownBurst that
    // fills again at UnknownPerSecond.
    double unknownTokens_ = 0;
    QElapsedTimer unknownClock_;
    // Refusal lines written, and refusals only counted, in the current while.
    int refusalsLogged_ = 0;
    int refusalsCounted_ = 0;
    QTimer refusalWindow_;
    // The connection whose request runs now: closing the server meanwhile
    // (the request ended the program) lets its reply go out first.
    TClientPtr serving_;
};

} // namespace RequestServerModule
