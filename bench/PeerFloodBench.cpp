// The user's request on the private local socket while another client
// connects to the TCP port in a loop and the machine holds many TCP
// connections (release build). The bench fills the system's connection
// table with its own loopback connections (pairs held open, then closed
// ones waiting out their time), starts the request server as the program
// does, and runs a client that connects and hangs up again and again: as
// another account when the bench runs as root (a child process of user
// "nobody"), else as a thread of this account. Meanwhile a thread of the
// user's asks "OpenServer" on the local socket every 20 ms and times each
// answer. Loopback only; every loop is bounded by the seconds given.
// Meanwhile the user's program also asks on a new TCP connection every 20 ms.
// Median, p99 and worst of the user's answers on each way in; target: worst
// under 100 ms on both, the exit status 2 when either misses it.
//
//   peer_flood_bench [seconds] [rows] [loop]   (defaults: 10 s, 20000 rows, 1)
//
// "loop" 0 leaves the other client out: the same timing with a quiet port,
// for comparison.
#include "bench/BenchTiming.h"

#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "shell/CSvr.h"
#include "shell/FServer.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace PeerFloodBenchUnit {

double Milliseconds(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

sockaddr_in Loopback(uint16_t port, int last = 1)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl((127u << 24) | unsigned(last));
    return address;
}

// Rows in the system's TCP tables (IPv4 and IPv6), header lines left out.
int TableRows()
{
    int rows = 0;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (file.open(QIODevice::ReadOnly))
            rows += qMax(0, int(file.readAll().count('\n')) - 1);
    }
    return rows;
}

// The bench's own connections: pairs held open while descriptors last, the
// rest connected and closed at once (each then waits a minute in the table).
// Clients come from 127.0.0.2 upward so that no address runs out of ports.
class TConnectionTable {
public:
    bool Fill(int rows, QString &why)
    {
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4096) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
            why = QStringLiteral("no listening socket");
            return false;
        }
        const uint16_t port = ntohs(address.sin_port);
        const int heldPairs = int(qMin<rlim_t>(rlim_t(rows / 2), (limit.rlim_cur > 400 ? limit.rlim_cur - 400 : 0) / 2));
        const int start = TableRows();
        for (int i = 0; TableRowsEstimate(start, i, heldPairs) < rows && i < 4 * rows; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in from = Loopback(0, 2 + i / 20000);
            const sockaddr_in to = Loopback(port);
            if (client < 0 || ::bind(client, reinterpret_cast<const sockaddr *>(&from), sizeof from) != 0 ||
                ::connect(client, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
                if (client >= 0)
                    ::close(client);
                why = QStringLiteral("connection %1 failed").arg(i);
                return false;
            }
            const int server = ::accept(listener_, nullptr, nullptr);
            if (i < heldPairs) {
                held_.push_back(client);
                held_.push_back(server);
            } else {
                ::close(client); // the first to close waits out its time in the table
                ::close(server);
            }
        }
        return true;
    }
    ~TConnectionTable()
    {
        for (int fd : held_)
            ::close(fd);
        if (listener_ >= 0)
            ::close(listener_);
    }

private:
    // Held pairs give two rows, closed ones one.
    static int TableRowsEstimate(int start, int made, int heldPairs)
    {
        return start + 2 * qMin(made, heldPairs) + qMax(0, made - heldPairs);
    }
    int listener_ = -1;
    std::vector<int> held_;
};

// Connects to Port and hangs up, again and again, for Seconds; the number
// of connections made.
int ConnectInALoop(uint16_t port, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    int made = 0;
    const sockaddr_in to = Loopback(port);
    while (clock.elapsed() < qint64(seconds) * 1000) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            break;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0)
            ++made;
        ::close(fd);
        ::usleep(200);
    }
    return made;
}

// The user's program: "OpenServer" every 20 ms, on one connection of the
// private local socket, or (Port not 0) on a new TCP connection each time,
// its connecting timed too.
class TOwner : public QThread {
public:
    TOwner(QString name, uint16_t port, int seconds) : name_(std::move(name)), port_(port), seconds_(seconds) {}
    std::vector<double> Times;
    QString Failure;

protected:
    void run() override
    {
        QLocalSocket local;
        if (port_ == 0) {
            local.connectToServer(name_);
            if (!local.waitForConnected(5000)) {
                Failure = QStringLiteral("no local connection: ") + local.errorString();
                return;
            }
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(seconds_) * 1000) {
            QElapsedTimer timer;
            timer.start();
            QTcpSocket tcp;
            QIODevice *socket = &local;
            if (port_ != 0) {
                tcp.connectToHost(QHostAddress::LocalHost, port_);
                if (!tcp.waitForConnected(5000)) {
                    Failure = QStringLiteral("no TCP connection: ") + tcp.errorString();
                    return;
                }
                socket = &tcp;
            }
            socket->write("OpenServer");
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(5000)) {
            }
            QByteArray reply;
            while (reply.size() < 11 && socket->waitForReadyRead(5000))
                reply += socket->readAll();
            if (reply != "Reply: 4.00") {
                Failure = QStringLiteral("OpenServer answered <") + QString::fromLatin1(reply) + QLatin1Char('>');
                return;
            }
            Times.push_back(Milliseconds(timer));
            tcp.abort();
            QThread::msleep(20);
        }
    }

private:
    QString name_;
    uint16_t port_;
    int seconds_;
};

class TFlooder : public QThread {
public:
    TFlooder(uint16_t port, int seconds) : port_(port), seconds_(seconds) {}
    int Made = 0;

protected:
    void run() override { Made = ConnectInALoop(port_, seconds_); }

private:
    uint16_t port_;
    int seconds_;
};

} // namespace PeerFloodBenchUnit

int main(int argc, char **argv)
{
    using namespace PeerFloodBenchUnit;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int seconds = args.size() > 0 ? qBound(1, args[0].toInt(), 600) : 10;
    const int rows = args.size() > 1 ? qBound(0, args[1].toInt(), 200000) : 20000;
    const bool loop = args.size() > 2 ? args[2].toInt() != 0 : true;

    TConnectionTable table;
    QString why;
    if (!table.Fill(rows, why)) {
        std::fprintf(stderr, "peer_flood_bench: the connection table: %s\n", qPrintable(why));
        return 1;
    }
    const int tableRows = TableRows();

    // The server's state: the user data folder (its secret file) and the log
    // in a scratch folder, and a private runtime folder for the local socket
    // (a socket's name has room for about a hundred bytes).
    const QString root = KyvTest::ScratchDir(QStringLiteral("peer-flood-bench"));
    KyvTypes::UDPath = root + QLatin1Char('/');
    WinSys::SetStartupLogPath(root + QLatin1Char('/'));
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/kyv-rt-XXXXXX"));
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    FServer::ResetServerState();
    CSvr::SetServerPort(0);
    if (!CSvr::OpenServerTransportLayer()) {
        std::fprintf(stderr, "peer_flood_bench: the request server does not listen\n");
        return 1;
    }
    const uint16_t port = CSvr::ListeningPort();

    // The other client: another account where the bench may start one.
    pid_t stranger = -1;
    TFlooder flooder(port, seconds);
    const bool asAnother = ::geteuid() == 0;
    if (loop && asAnother) {
        stranger = ::fork();
        if (stranger == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            ::_exit(ConnectInALoop(port, seconds) > 0 ? 0 : 1);
        }
    } else if (loop) {
        flooder.start();
    }

    // The user's two ways in at once: the local socket and the TCP port.
    TOwner owner(CSvr::LocalSocketName(), 0, seconds);
    TOwner ownerTcp(QString(), port, seconds);
    int running = 2;
    for (TOwner *one : {&owner, &ownerTcp})
        QObject::connect(one, &QThread::finished, &app, [&] {
            if (--running == 0)
                QCoreApplication::quit();
        });
    owner.start();
    ownerTcp.start();
    app.exec();
    owner.wait();
    ownerTcp.wait();
    flooder.wait();
    if (stranger > 0) {
        int status = 0;
        ::waitpid(stranger, &status, 0);
    }
    CSvr::FinalizationCSvr();
    FServer::ResetServerState();
    WinSys::SetStartupLogPath(QString());

    if (loop)
        std::printf("connection table: %d rows; the other client connected in a loop for %d s as %s\n", tableRows,
                    seconds, asAnother ? "user nobody" : "this account (run as root for another account)");
    else
        std::printf("connection table: %d rows; no other client\n", tableRows);
    bool met = true;
    for (const TOwner *one : {&owner, &ownerTcp}) {
        const bool tcp = one == &ownerTcp;
        if (!one->Failure.isEmpty() || one->Times.empty()) {
            std::fprintf(stderr, "peer_flood_bench: %s\n", qPrintable(one->Failure));
            return 1;
        }
        std::vector<double> sorted = one->Times;
        std::sort(sorted.begin(), sorted.end());
        const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        const char *what = tcp ? (loop ? "OpenServer on a new TCP connection, the loop on" : "OpenServer on a new TCP connection, port quiet")
                               : (loop ? "OpenServer on the local socket under the loop" : "OpenServer on the local socket, port quiet");
        std::printf("%-48s %5zu runs  median %7.3f ms  p99 %7.3f ms  worst %8.3f ms  %s\n", what, sorted.size(),
                    BenchTiming::Median(sorted), p99, sorted.back(), BenchTiming::Target(sorted.back(), 100, "ms").c_str());
        met = met && sorted.back() <= 100;
    }
    // The goal, worst under 100 ms on both ways in, is the exit status.
    return met ? 0 : 2;
}
