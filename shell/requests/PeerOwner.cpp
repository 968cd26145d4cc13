#include "shell/requests/PeerOwner.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace CSvrPeers {

namespace {

// The system's socket diagnostics are asked about one connection by its
// four addresses: the kernel looks it up in its hash of connections and
// answers with that one row, however many connections the machine has.
struct TRequest {
    nlmsghdr Header;
    inet_diag_req_v2 Query;
};

// The address as the query holds it (network order, four 32-bit words);
// an IPv4 address mapped into IPv6 is asked for as IPv4, as the client's
// own socket is one.
bool PutAddress(const QHostAddress &address, int &family, __be32 (&words)[4])
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped || address.protocol() == QAbstractSocket::IPv4Protocol) {
        if (family == AF_INET6)
            return false;
        family = AF_INET;
        words[0] = htonl(v4);
        return true;
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol || family == AF_INET)
        return false;
    family = AF_INET6;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(words, bytes.c, 16);
    return true;
}

// Closes the descriptor when the lookup ends, however it ends.
struct TDescriptor {
    int Fd;
    ~TDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

} // namespace

std::optional<unsigned> TcpClientOwner(const QHostAddress &Peer, quint16 PeerPort, const QHostAddress &Local,
                                       quint16 LocalPort)
{
    TRequest request {};
    int family = 0;
    // The client's socket: its own end is Peer, its far end Local.
    if (!PutAddress(Peer, family, request.Query.id.idiag_src) || !PutAddress(Local, family, request.Query.id.idiag_dst))
        return std::nullopt;
    request.Header.nlmsg_len = sizeof request;
    request.Header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.Header.nlmsg_flags = NLM_F_REQUEST;
    request.Header.nlmsg_seq = 1;
    request.Query.sdiag_family = quint8(family);
    request.Query.sdiag_protocol = IPPROTO_TCP;
    request.Query.idiag_states = ~0u;
    request.Query.id.idiag_sport = htons(PeerPort);
    request.Query.id.idiag_dport = htons(LocalPort);
    request.Query.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.Query.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    const TDescriptor socket {::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)};
    if (socket.Fd < 0)
        return std::nullopt;
    // The kernel answers at once; the limit only keeps a lookup from
    // waiting for ever on a system that never does.
    const timeval limit {1, 0};
    ::setsockopt(socket.Fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(socket.Fd, &request, sizeof request, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel) !=
        ssize_t(sizeof request))
        return std::nullopt;
    alignas(nlmsghdr) char answer[8192];
    const ssize_t got = ::recv(socket.Fd, answer, sizeof answer, 0);
    if (got < ssize_t(sizeof(nlmsghdr)))
        return std::nullopt;
    int left = int(got);
    for (auto *message = reinterpret_cast<nlmsghdr *>(answer); NLMSG_OK(message, left);
         message = NLMSG_NEXT(message, left)) {
        if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY)
            return std::nullopt; // an error (no such connection) or the end
        if (message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
            return std::nullopt;
        const auto *row = static_cast<const inet_diag_msg *>(NLMSG_DATA(message));
        // The row is the one asked for, or it is not believed.
        if (row->id.idiag_sport != request.Query.id.idiag_sport ||
            row->id.idiag_dport != request.Query.id.idiag_dport ||
            std::memcmp(row->id.idiag_src, request.Query.id.idiag_src, family == AF_INET ? 4 : 16) != 0 ||
            std::memcmp(row->id.idiag_dst, request.Query.id.idiag_dst, family == AF_INET ? 4 : 16) != 0)
            return std::nullopt;
        return unsigned(row->idiag_uid);
    }
    return std::nullopt;
}

unsigned OwnUser() { return unsigned(::geteuid()); }

} // namespace CSvrPeers
