// A preloaded library (LD_PRELOAD) that loses a share of the UDP datagrams a process sends and
// of those it receives, as a lossy network would, chosen by a seeded generator:
//   TK_UDP_LOSS_SEND=<share 0..1>   datagrams sent that are reported sent but never leave
//   TK_UDP_LOSS_RECV=<share 0..1>   datagrams received that are read and thrown away
//   TK_UDP_LOSS_SEED=<number>       the generator's seed (default 1)
// Only IPv4 and IPv6 datagram sockets are touched; a peek never loses. A run loaded into both
// programs of a call loses that share on each hop: program to bridge, and bridge to program.
// Outages, switched by the test with a file (looked at every 20 ms):
//   TK_UDP_BLACKOUT=<file>          while the file exists every datagram is lost, both ways
//   TK_NET_CUT=<file>               while the file exists the process's TCP connections to the
//   TK_NET_CUT_PORTS=<port,...>     loopback ports listed are shut down and new ones refused
//                                   (ECONNREFUSED), as when the service behind them has died
#include <dirent.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void* watch(void*);

struct Loss {
    double send = 0, recv = 0;
    uint64_t seed = 1;
    std::atomic<uint64_t> draws{0};
    const char* blackoutFile = nullptr;
    const char* cutFile = nullptr;
    static constexpr int kMaxPorts = 16;
    uint16_t cutPorts[kMaxPorts] = {};
    int cutPortCount = 0;
    std::atomic<bool> dark{false}, cut{false};

    Loss()
    {
        if (const char* v = std::getenv("TK_UDP_LOSS_SEND")) send = std::atof(v);
        if (const char* v = std::getenv("TK_UDP_LOSS_RECV")) recv = std::atof(v);
        if (const char* v = std::getenv("TK_UDP_LOSS_SEED")) seed = std::strtoull(v, nullptr, 10);
        blackoutFile = std::getenv("TK_UDP_BLACKOUT");
        cutFile = std::getenv("TK_NET_CUT");
        if (const char* v = std::getenv("TK_NET_CUT_PORTS"))
            for (char* end = nullptr; *v && cutPortCount < kMaxPorts; v = *end ? end + 1 : end) {
                const unsigned long port = std::strtoul(v, &end, 10);
                if (end == v) break;
                if (port > 0 && port < 65536) cutPorts[cutPortCount++] = uint16_t(port);
            }
        pthread_t t;
        if ((blackoutFile || cutFile) && ::pthread_create(&t, nullptr, watch, this) == 0) ::pthread_detach(t);
    }
    // One draw of the sequence (splitmix64 of the seed and the draw's number) below share; every
    // datagram is lost in a blackout.
    bool lose(double share)
    {
        if (dark.load(std::memory_order_relaxed)) return true;
        if (share <= 0) return false;
        uint64_t z = seed * 0x9E3779B97F4A7C15ull + draws.fetch_add(1, std::memory_order_relaxed) + 1;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) / double(1ull << 53) < share;
    }
};

Loss& loss()
{
    static Loss l;
    return l;
}

// The loopback port of an IPv4 or IPv6 address among the cut ones.
bool cutPort(const sockaddr* a)
{
    uint16_t port = 0;
    if (a->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(a);
        if ((ntohl(in->sin_addr.s_addr) >> 24) != 127) return false;
        port = ntohs(in->sin_port);
    } else if (a->sa_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(a);
        if (!IN6_IS_ADDR_LOOPBACK(&in->sin6_addr) && !IN6_IS_ADDR_V4MAPPED(&in->sin6_addr)) return false;
        port = ntohs(in->sin6_port);
    } else {
        return false;
    }
    const Loss& l = loss();
    for (int i = 0; i < l.cutPortCount; ++i)
        if (l.cutPorts[i] == port) return true;
    return false;
}

bool isStream(int fd)
{
    int type = 0;
    socklen_t len = sizeof type;
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_STREAM;
}

// Shuts down every open TCP connection of the process to a cut port.
void cutConnections()
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    const int own = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (fd <= 2 || fd == own || !isStream(fd)) continue;
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0 &&
            cutPort(reinterpret_cast<const sockaddr*>(&peer)))
            ::shutdown(fd, SHUT_RDWR);
    }
    ::closedir(dir);
}

// The outage switches, read every 20 ms; a cut shuts down what connected meanwhile too.
void* watch(void* arg)
{
    Loss& l = *static_cast<Loss*>(arg);
    for (;;) {
        l.dark.store(l.blackoutFile && ::access(l.blackoutFile, F_OK) == 0, std::memory_order_relaxed);
        const bool cut = l.cutFile && ::access(l.cutFile, F_OK) == 0;
        l.cut.store(cut, std::memory_order_relaxed);
        if (cut) cutConnections();
        const timespec tick{0, 20 * 1000 * 1000};
        ::nanosleep(&tick, nullptr);
    }
    return nullptr;
}

// The switches' watcher starts with the process.
__attribute__((constructor)) void startWatch() { (void)loss(); }

bool isInetDatagram(int fd)
{
    int type = 0;
    socklen_t len = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_DGRAM) return false;
    sockaddr_storage addr{};
    socklen_t alen = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &alen) != 0) return false;
    return addr.ss_family == AF_INET || addr.ss_family == AF_INET6;
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

size_t lengthOf(const msghdr* m)
{
    size_t n = 0;
    for (size_t i = 0; i < m->msg_iovlen; ++i) n += m->msg_iov[i].iov_len;
    return n;
}

// Receives through real until a datagram is kept (or the call fails, as when nothing is left).
template <class Real>
ssize_t receiveKept(int fd, int flags, Real real)
{
    if ((flags & MSG_PEEK) || !isInetDatagram(fd)) return real();
    for (;;) {
        const ssize_t n = real();
        if (n < 0 || !loss().lose(loss().recv)) return n;
    }
}

} // namespace

extern "C" {

int connect(int fd, const sockaddr* to, socklen_t tolen)
{
    static const auto real = next<int (*)(int, const sockaddr*, socklen_t)>("connect");
    if (to && loss().cut.load(std::memory_order_relaxed) && cutPort(to) && isStream(fd)) {
        errno = ECONNREFUSED;
        return -1;
    }
    return real(fd, to, tolen);
}

ssize_t sendto(int fd, const void* buf, size_t len, int flags, const sockaddr* to, socklen_t tolen)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>("sendto");
    if (isInetDatagram(fd) && loss().lose(loss().send)) return ssize_t(len);
    return real(fd, buf, len, flags, to, tolen);
}

ssize_t send(int fd, const void* buf, size_t len, int flags)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, int)>("send");
    if (isInetDatagram(fd) && loss().lose(loss().send)) return ssize_t(len);
    return real(fd, buf, len, flags);
}

ssize_t sendmsg(int fd, const msghdr* msg, int flags)
{
    static const auto real = next<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
    if (isInetDatagram(fd) && loss().lose(loss().send)) return ssize_t(lengthOf(msg));
    return real(fd, msg, flags);
}

int sendmmsg(int fd, mmsghdr* msgs, unsigned int count, int flags)
{
    static const auto real = next<int (*)(int, mmsghdr*, unsigned int, int)>("sendmmsg");
    if (!isInetDatagram(fd)) return real(fd, msgs, count, flags);
    static const auto one = next<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
    unsigned int sent = 0;
    for (; sent < count; ++sent) {
        ssize_t n = ssize_t(lengthOf(&msgs[sent].msg_hdr));
        if (!loss().lose(loss().send)) n = one(fd, &msgs[sent].msg_hdr, flags);
        if (n < 0) return sent > 0 ? int(sent) : -1;
        msgs[sent].msg_len = unsigned(n);
    }
    return int(sent);
}

ssize_t recvfrom(int fd, void* buf, size_t len, int flags, sockaddr* from, socklen_t* fromlen)
{
    static const auto real = next<ssize_t (*)(int, void*, size_t, int, sockaddr*, socklen_t*)>("recvfrom");
    const socklen_t given = fromlen ? *fromlen : 0;
    return receiveKept(fd, flags, [&] {
        if (fromlen) *fromlen = given;
        return real(fd, buf, len, flags, from, fromlen);
    });
}

ssize_t recv(int fd, void* buf, size_t len, int flags)
{
    static const auto real = next<ssize_t (*)(int, void*, size_t, int)>("recv");
    return receiveKept(fd, flags, [&] { return real(fd, buf, len, flags); });
}

ssize_t recvmsg(int fd, msghdr* msg, int flags)
{
    static const auto real = next<ssize_t (*)(int, msghdr*, int)>("recvmsg");
    const socklen_t name = msg->msg_namelen;
    const size_t control = msg->msg_controllen;
    return receiveKept(fd, flags, [&] {
        msg->msg_namelen = name;
        msg->msg_controllen = control;
        return real(fd, msg, flags);
    });
}

int recvmmsg(int fd, mmsghdr* msgs, unsigned int count, int flags, struct timespec* timeout)
{
    static const auto real = next<int (*)(int, mmsghdr*, unsigned int, int, struct timespec*)>("recvmmsg");
    if ((flags & MSG_PEEK) || !isInetDatagram(fd)) return real(fd, msgs, count, flags, timeout);
    // One datagram a call, so a lost one never leaves a hole in the caller's array.
    (void)timeout;
    if (count == 0) return 0;
    const ssize_t n = recvmsg(fd, &msgs[0].msg_hdr, flags & ~MSG_WAITFORONE);
    if (n < 0) return -1;
    msgs[0].msg_len = unsigned(n);
    return 1;
}

} // extern "C"
