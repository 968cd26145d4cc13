#pragma once
// How the request server cuts what a client sends into requests, before any
// of it reaches the interpreter: the rules of the socket server
// (RequestSockets.cpp), kept apart from the sockets so that each decision is
// one function of what waits and what the clock says (the fuzz target
// "request_framing" runs them over made-up traffic).
//
// There is no framing on the wire: a request is what waits on a connection
// when it is read. A short request (every client's ordinary one) is served
// at once; a long one may still be arriving in pieces, so it is served once
// the server has been quiet SettleMs (at most MostSettleMs after the first
// long request began to wait), and refused whole if it grows past
// MaxRequestBytes meanwhile.
#include "shell/CSvr.h"
#include "shell/CSvrPeers.h"

#include <QByteArray>

namespace RequestFraming {

constexpr qint64 QuickRequestBytes = 4096;
constexpr int SettleMs = 10;
constexpr int MostSettleMs = 200;

// A read event on a connection with Waiting bytes.
enum class TRead {
    Refuse,   // longer than a request may be: the connection is closed
    ServeNow, // every connection's waiting text is served now
    Settle,   // served when the quiet moment has passed
};
inline TRead ReadAction(qint64 waiting, bool settling)
{
    if (waiting > CSvr::MaxRequestBytes)
        return TRead::Refuse;
    if (waiting < QuickRequestBytes && !settling)
        return TRead::ServeNow;
    return TRead::Settle;
}

// The quiet moment to wait for (the settle timer's next interval) when the
// first waiting request began WaitedMs ago: SettleMs again while under
// MostSettleMs, then none (-1: keep a running timer, else fire at once).
inline int SettleDelay(qint64 waitedMs) { return waitedMs < MostSettleMs ? SettleMs : -1; }

// Serving one connection with Available bytes waiting and Unsent bytes of
// replies it has not read yet; Settled when the quiet moment has passed.
enum class TServe {
    Nothing, // nothing waits
    Hold,    // its replies wait unread: its request waits too
    Refuse,  // longer than a request may be (the read rule closes it)
    Wait,    // a long request that may not be whole yet
    Serve,   // read (at most MaxRequestBytes) and run
};
inline TServe ServeAction(qint64 available, qint64 unsent, bool settled)
{
    if (available <= 0)
        return TServe::Nothing;
    if (unsent > CSvr::MaxUnsentBytes)
        return TServe::Hold;
    if (available > CSvr::MaxRequestBytes)
        return TServe::Refuse;
    if (available >= QuickRequestBytes && !settled)
        return TServe::Wait;
    return TServe::Serve;
}

// A first line that is the secret line is taken off the request of any
// client (the user's own programs may send it as the others must), so that
// no reply ever quotes it; what follows it is the request. Trusted becomes
// true with it. A client of unknown owner must send it: false when the
// client is (still) not trusted and is to be refused.
inline bool TakeSecret(const QByteArray &secret, QByteArray &text, bool &trusted)
{
    const qsizetype end = text.indexOf('\n');
    QByteArray line = end < 0 ? text : text.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    if (!secret.isEmpty() && line.startsWith(CSvrPeers::SecretWord) && line.mid(CSvrPeers::SecretWord.size()) == secret) {
        trusted = true;
        text = end < 0 ? QByteArray() : text.mid(end + 1);
    }
    return trusted;
}

} // namespace RequestFraming
