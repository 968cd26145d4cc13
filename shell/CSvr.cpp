#include "shell/CSvr.h"

#include "core/CodePages.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "shell/CSvrBus.h"
#include "shell/FServer.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace CSvr {

namespace CSvrUnit {

// The socket server and the connections it accepted, in the order they came.
struct TSockets {
    std::unique_ptr<QTcpServer> ServerSocket;
    QList<QPointer<QTcpSocket>> Connections;
    uint16_t Port = DefaultServerPort;
};

std::unique_ptr<TSockets> &Sockets()
{
    static std::unique_ptr<TSockets> sockets;
    return sockets;
}

void LogSocket(const QString &text) { WinSys::StartupLogWithTime(QStringLiteral("CSvr: ") + text); }

QString SocketErrorText(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("An error occurred when trying to read from the socket connection.");
    case QAbstractSocket::DatagramTooLargeError:
    case QAbstractSocket::TemporaryError:
        return QStringLiteral("An error occurred when trying to write to the socket connection.");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("A problem occurred when trying to accept a client connection request.");
    case QAbstractSocket::UnknownSocketError:
        return QStringLiteral("Unknown Socket error event");
    default:
        return QStringLiteral(
            "The socket received an error message that does not fit into any of the following categories.");
    }
}

// A read event on any connection serves every connection that has text
// waiting, in connection order: one request each, answered on the spot.
void ServerSocketClientRead()
{
    TSockets *sockets = Sockets().get();
    if (!sockets)
        return;
    const QList<QPointer<QTcpSocket>> connections = sockets->Connections;
    for (const QPointer<QTcpSocket> &connection : connections) {
        if (!connection || connection->state() != QAbstractSocket::ConnectedState)
            continue;
        const qint64 waiting = connection->bytesAvailable();
        if (waiting <= 0)
            continue;
        if (waiting > MaxRequestBytes) {
            LogSocket(QStringLiteral("a request longer than ") + QString::number(MaxRequestBytes) +
                      QStringLiteral(" bytes from ") + connection->peerAddress().toString() +
                      QStringLiteral("; the connection is closed"));
            connection->abort();
            continue;
        }
        const QString request = CodePages::Decode(connection->read(MaxRequestBytes), CodePages::kSystemAnsi);
        const QString reply = FServer::ExecuteRemoteRequest(request);
        // A request may have closed the program's windows, or the client may
        // have gone meanwhile.
        if (connection && connection->state() == QAbstractSocket::ConnectedState) {
            connection->write(CodePages::Encode(reply, CodePages::kSystemAnsi));
            connection->flush();
        }
    }
}

void ServerSocketClientError(QTcpSocket *connection, QAbstractSocket::SocketError error)
{
    // A client that closes its end has said goodbye; that is no error.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    LogSocket(SocketErrorText(error) + QStringLiteral(" ErrorCode: ") + QString::number(int(error)) +
              QStringLiteral(" (") + connection->errorString() + u')');
}

void AcceptConnections()
{
    TSockets *sockets = Sockets().get();
    while (QTcpSocket *connection = sockets->ServerSocket->nextPendingConnection()) {
        // Qt stops reading from the system once this much waits unread, so a
        // request that does not fit shows as one byte too many.
        connection->setReadBufferSize(MaxRequestBytes + 1);
        sockets->Connections.append(connection);
        QObject::connect(connection, &QTcpSocket::readyRead, connection, &ServerSocketClientRead);
        QObject::connect(connection, &QTcpSocket::errorOccurred, connection,
                         [connection](QAbstractSocket::SocketError error) { ServerSocketClientError(connection, error); });
        QObject::connect(connection, &QTcpSocket::disconnected, connection, [connection] {
            if (TSockets *s = Sockets().get())
                s->Connections.removeAll(connection);
            connection->deleteLater();
        });
    }
}

void ServerSocketInit()
{
    if (Sockets())
        return;
    Sockets() = std::make_unique<TSockets>();
    TSockets &sockets = *Sockets();
    sockets.ServerSocket = std::make_unique<QTcpServer>();
    QObject::connect(sockets.ServerSocket.get(), &QTcpServer::newConnection, sockets.ServerSocket.get(),
                     &AcceptConnections);
    QObject::connect(sockets.ServerSocket.get(), &QTcpServer::acceptError, sockets.ServerSocket.get(),
                     [](QAbstractSocket::SocketError error) {
                         LogSocket(QStringLiteral("A problem occurred when trying to accept a client connection "
                                                  "request. ErrorCode: ") +
                                   QString::number(int(error)));
                     });
}

// Loopback unless the user let other machines in.
QHostAddress ListenAddress()
{
    const bool network = Services::ShellQueries.IniRegistryRead(QStringLiteral("SocketsAllowNetwork")) == u"1";
    return network ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
}

void CloseConnections(TSockets &sockets)
{
    const QList<QPointer<QTcpSocket>> connections = sockets.Connections;
    sockets.Connections.clear();
    for (const QPointer<QTcpSocket> &connection : connections)
        if (connection) {
            connection->abort();
            connection->deleteLater();
        }
}

void DeleteMarker()
{
    const QString marker = ServerMarkerFile();
    for (int attempt = 0; attempt < 3 && QFile::exists(marker); ++attempt)
        QFile::remove(marker);
}

} // namespace CSvrUnit

using namespace CSvrUnit;

void InitializationCSvr()
{
    ServerSocketInit();
    CSvrBus::RegisterAutomationObject();
}

void FinalizationCSvr()
{
    CloseServerTransportLayer();
    CSvrBus::UnregisterAutomationObject();
    Sockets().reset();
}

bool OpenServerTransportLayer()
{
    ServerSocketInit();
    TSockets &sockets = *Sockets();
    QTcpServer &server = *sockets.ServerSocket;
    const QHostAddress address = ListenAddress();
    if (server.isListening() && server.serverAddress() != address) {
        CloseConnections(sockets);
        server.close();
    }
    if (!server.isListening() && !server.listen(address, sockets.Port))
        LogSocket(QStringLiteral("the request server cannot listen on ") + address.toString() + u':' +
                  QString::number(sockets.Port) + QStringLiteral(": ") + server.errorString());
    if (!server.isListening()) {
        DeleteMarker();
        return false;
    }
    if (!SafeSave::ReplaceFile(ServerMarkerFile(), QByteArray()))
        LogSocket(QStringLiteral("cannot write ") + ServerMarkerFile());
    WinSys::StartupLog(QStringLiteral("Version: 4.00"));
    return true;
}

void CloseSocketServer()
{
    if (TSockets *sockets = Sockets().get()) {
        CloseConnections(*sockets);
        if (sockets->ServerSocket->isListening()) {
            sockets->ServerSocket->close();
            LogSocket(QStringLiteral("the request server is closed"));
        }
    }
    DeleteMarker();
}

void CloseServerTransportLayer()
{
    if (IsSocketServerActive())
        CloseSocketServer();
}

bool IsSocketServerActive() { return Sockets() && Sockets()->ServerSocket->isListening(); }

QString ServerMarkerFile() { return KyvTypes::UDPath + QStringLiteral("Server.Kyv"); }

void SetServerPort(uint16_t Port)
{
    ServerSocketInit();
    Sockets()->Port = Port;
}

uint16_t ListeningPort() { return IsSocketServerActive() ? Sockets()->ServerSocket->serverPort() : 0; }

int ConnectionCount()
{
    if (!Sockets())
        return 0;
    int count = 0;
    for (const QPointer<QTcpSocket> &connection : Sockets()->Connections)
        count += connection ? 1 : 0;
    return count;
}

void InstallServiceHooks()
{
    Services::Shell.InitializationCSvr.Set(&InitializationCSvr);
    Services::Shell.FinalizationCSvr.Set(&FinalizationCSvr);
    Services::Shell.CloseServerTransportLayer.Set(&CloseServerTransportLayer);
}

} // namespace CSvr
