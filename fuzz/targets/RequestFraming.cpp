// The request server's framing before the interpreter (shell/requests/
// RequestFraming.h): made-up traffic of three clients, one the user's and
// two of unknown owner, through the server's own decisions on reading,
// settling, holding and the secret line, on a clock of the target's own.
// The input is a script of steps: a client sends bytes (or the secret line,
// or a long run), time passes, a client reads its replies or leaves them.
// A finding: a request over the limit or from a client that gave no secret
// reaches the interpreter, a read that calls itself without end, a settle
// that waits past its longest time, or text of a live client left unserved
// once the clients read their replies and the server has been quiet.
#include "shell/requests/RequestFraming.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace RequestFraming;

const QByteArray Secret = "k3y-0f-th3-us3r";

[[noreturn]] void Finding(const char *what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

struct TClient {
    QByteArray Buffer; // what the socket has read (at most a request and one byte)
    QByteArray Kernel; // what waits in the system beyond that
    bool Trusted = false;
    bool Alive = true;
    bool Held = false;
    qint64 Unsent = 0;
};

class TServer {
public:
    TServer()
    {
        clients_[0].Trusted = true; // the user's own program
    }

    void Send(int c, const QByteArray &bytes)
    {
        TClient &client = clients_[c];
        if (!client.Alive)
            return;
        client.Kernel += bytes;
        Fill(client);
        Read(c);
    }
    void Pass(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            ++now_;
            if (deadline_ >= 0 && now_ >= deadline_)
                Fire();
        }
    }
    void ReadReplies(int c)
    {
        TClient &client = clients_[c];
        client.Unsent = 0;
        if (client.Alive && client.Held) {
            client.Held = false;
            if (!client.Buffer.isEmpty())
                Read(c);
        }
    }
    void LeaveReplies(int c, qint64 bytes) { clients_[c].Unsent += bytes; }

    // Everyone reads, the server is quiet long enough: nothing of a live
    // client may be left waiting.
    void Finish()
    {
        for (int round = 0; round < 64; ++round) {
            for (int c = 0; c < 3; ++c)
                ReadReplies(c);
            Pass(MostSettleMs + SettleMs + 1);
        }
        for (const TClient &client : clients_)
            if (client.Alive && (!client.Buffer.isEmpty() || !client.Kernel.isEmpty()))
                Finding("a live client's text is left unserved");
    }

private:
    static void Fill(TClient &client)
    {
        const qsizetype room = CSvr::MaxRequestBytes + 1 - client.Buffer.size();
        if (room > 0) {
            client.Buffer += client.Kernel.left(room);
            client.Kernel.remove(0, qMin(room, client.Kernel.size()));
        }
    }
    void Drop(TClient &client)
    {
        client.Alive = false;
        client.Buffer.clear();
        client.Kernel.clear();
    }
    void Fire()
    {
        if (deadline_ - firstWaiting_ > MostSettleMs + SettleMs)
            Finding("a long request waited past the longest settle");
        deadline_ = -1;
        firstWaiting_ = -1;
        settled_ = true;
        ServeWaiting();
        settled_ = false;
    }
    void Read(int c)
    {
        struct TDepth {
            int &Depth;
            explicit TDepth(int &depth) : Depth(depth)
            {
                if (++Depth > 4)
                    Finding("a read calls itself without end");
            }
            ~TDepth() { --Depth; }
        } depth(depth_);
        TClient &client = clients_[c];
        if (!client.Alive)
            return;
        switch (ReadAction(client.Buffer.size(), deadline_ >= 0)) {
        case TRead::Refuse:
            Drop(client);
            return;
        case TRead::ServeNow:
            ServeWaiting();
            return;
        case TRead::Settle:
            break;
        }
        if (firstWaiting_ < 0)
            firstWaiting_ = now_;
        const int delay = SettleDelay(now_ - firstWaiting_);
        if (delay >= 0)
            deadline_ = now_ + delay;
        else if (deadline_ < 0)
            deadline_ = now_;
    }
    void ServeWaiting()
    {
        for (int c = 0; c < 3; ++c)
            ServeOne(c);
        // What the system still held comes in as new read events.
        for (int c = 0; c < 3; ++c)
            if (clients_[c].Alive && !clients_[c].Kernel.isEmpty() && clients_[c].Buffer.size() <= CSvr::MaxRequestBytes) {
                Fill(clients_[c]);
                Read(c);
            }
    }
    void ServeOne(int c)
    {
        TClient &client = clients_[c];
        if (!client.Alive)
            return;
        switch (ServeAction(client.Buffer.size(), client.Unsent, settled_)) {
        case TServe::Nothing:
            return;
        case TServe::Hold:
            client.Held = true;
            return;
        case TServe::Refuse:
        case TServe::Wait:
            Read(c);
            return;
        case TServe::Serve:
            break;
        }
        QByteArray text = client.Buffer.left(CSvr::MaxRequestBytes);
        client.Buffer.remove(0, text.size());
        if (!TakeSecret(Secret, text, client.Trusted)) {
            Drop(client);
            return;
        }
        if (text.trimmed().isEmpty())
            return;
        // What the interpreter gets.
        if (text.size() > CSvr::MaxRequestBytes)
            Finding("a request over the limit reached the interpreter");
        if (!client.Trusted)
            Finding("a client without the secret reached the interpreter");
        client.Unsent += 16 + text.size() / 4;
    }

    TClient clients_[3];
    qint64 now_ = 0;
    qint64 deadline_ = -1;     // the settle timer; -1 when it does not run
    qint64 firstWaiting_ = -1; // since when a long request waits
    bool settled_ = false;
    int depth_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TServer server;
    size_t at = 0;
    const auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    while (at < size) {
        const int op = next();
        const int c = (op >> 4) % 3;
        switch (op % 7) {
        case 0: {
            const size_t length = qMin<size_t>(size_t(next()), size - at);
            server.Send(c, QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(length)));
            at += length;
            break;
        }
        case 1: { // the secret line, right or nearly so
            QByteArray line = CSvrPeers::SecretWord + Secret;
            const int variant = next();
            if (variant & 1)
                line.chop(1);
            line += (variant & 2) ? "\r\n" : "\n";
            if (variant & 4)
                line += "OpenServer";
            server.Send(c, line);
            break;
        }
        case 2:
            server.Send(c, QByteArray(qsizetype(next()) * 1024 + next(), char(next())));
            break;
        case 3:
            server.Pass(next());
            break;
        case 4:
            server.ReadReplies(c);
            break;
        case 5:
            server.LeaveReplies(c, qint64(next()) * 64 * 1024);
            break;
        case 6:
            server.Pass(next() * 8);
            break;
        }
    }
    server.Finish();
    return 0;
}
