/*
 * Passes bytes between two TLS clients over loopback, decrypting and encrypting again in the
 * middle, as a baseline for a message service. The constructor starts the relay thread and
 * connects both clients; roundTrip then drives both from the caller's thread. The relay thread
 * owns the server ends of the connections, the object the client ends. They share the wake pipe,
 * through which the destructor stops the thread.
 */
#include "TlsRelay.h"

#include "DevService/CertAuthority.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace ChatBench {

namespace {

// Without this, Nagle's algorithm could hold back small writes and add delay to the round trips.
void noDelay(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

} // namespace

TlsRelay::TlsRelay(const std::string& dir)
{
    DevService::CertAuthority ca(dir);
    m_serverCtx = SSL_CTX_new(TLS_server_method());
    m_clientCtx = SSL_CTX_new(TLS_client_method());
    if (!m_serverCtx || !m_clientCtx ||
        SSL_CTX_use_certificate_chain_file(m_serverCtx, ca.serverCertPath().c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_serverCtx, ca.serverKeyPath().c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_load_verify_locations(m_clientCtx, ca.caCertPath().c_str(), nullptr) != 1)
        throw std::runtime_error("relay certificates not loaded");
    SSL_CTX_set_verify(m_clientCtx, SSL_VERIFY_PEER, nullptr);

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 2) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("relay listener not made");
    // The port was zero at bind, so the kernel chose a free one, and getsockname wrote it back
    // into addr.
    m_port = ntohs(addr.sin_port);
    if (::pipe2(m_wake, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    std::promise<clockid_t> clock;
    auto clockReady = clock.get_future();
    // The thread must run before the clients connect, because SSL_connect blocks until the other
    // end answers the handshake. It hands over its CPU clock first, so relayCpuSeconds can read it
    // from another thread.
    m_thread = std::thread([this, listener, &clock] {
        clockid_t id{};
        ::pthread_getcpuclockid(::pthread_self(), &id);
        clock.set_value(id);
        relay(listener);
    });
    m_relayClock = clockReady.get();
    // One after the other: the first handshake ends before the second client connects, so m_a is
    // the relay's peer 0 and m_b its peer 1.
    m_a = connectClient();
    m_b = connectClient();
    if (!m_a.ssl || !m_b.ssl) throw std::runtime_error("relay clients not connected");
}

TlsRelay::~TlsRelay()
{
    const char stop = 0;
    // The byte's value doesn't matter, as the relay stops on any event on the pipe. The join has
    // to precede closing the pipe, whose read end the thread polls.
    if (::write(m_wake[1], &stop, 1) != 1) {}
    if (m_thread.joinable()) m_thread.join();
    for (Client* c : {&m_a, &m_b}) {
        if (c->ssl) SSL_free(c->ssl);
        if (c->fd >= 0) ::close(c->fd);
    }
    for (int fd : m_wake)
        if (fd >= 0) ::close(fd);
    SSL_CTX_free(m_serverCtx);
    SSL_CTX_free(m_clientCtx);
}

TlsRelay::Client TlsRelay::connectClient()
{
    Client c;
    c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(m_port));
    if (c.fd < 0 || ::connect(c.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return c;
    noDelay(c.fd);
    c.ssl = SSL_new(m_clientCtx);
    SSL_set_fd(c.ssl, c.fd);
    SSL_set_tlsext_host_name(c.ssl, "localhost");
    // The connection goes to an address, so the name to check is given here: the certificate must
    // be valid for localhost, or SSL_connect fails. A null ssl tells the constructor of the
    // failure.
    SSL_set1_host(c.ssl, "localhost");
    if (SSL_connect(c.ssl) != 1) {
        SSL_free(c.ssl);
        c.ssl = nullptr;
    }
    return c;
}

// Accepts the two clients, then carries each one's bytes to the other until woken to stop.
void TlsRelay::relay(int listener)
{
    struct Peer {
        int fd = -1;
        SSL* ssl = nullptr;
    };
    Peer peers[2];
    for (Peer& p : peers) {
        p.fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (p.fd < 0) break;
        noDelay(p.fd);
        p.ssl = SSL_new(m_serverCtx);
        SSL_set_fd(p.ssl, p.fd);
        // The handshake runs on a blocking socket and needs no retry loop; only afterwards does
        // the socket become non-blocking, so that the reads below can run dry without stalling the
        // other direction.
        if (SSL_accept(p.ssl) != 1) break;
        ::fcntl(p.fd, F_SETFL, ::fcntl(p.fd, F_GETFL) | O_NONBLOCK);
    }
    ::close(listener);
    std::vector<char> buf(64 * 1024);
    for (bool running = peers[0].ssl && peers[1].ssl; running;) {
        pollfd fds[3] = {{peers[0].fd, POLLIN, 0}, {peers[1].fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) break;
        if (fds[2].revents) break;
        for (int i = 0; i < 2 && running; ++i) {
            if (!fds[i].revents) continue;
            // Reads until OpenSSL wants more input, because poll sees only the socket and not
            // bytes OpenSSL has already taken from it. Any error other than a wanted read or
            // write, a peer's close included, ends the relay.
            for (;;) {
                const int n = SSL_read(peers[i].ssl, buf.data(), static_cast<int>(buf.size()));
                if (n <= 0) {
                    const int e = SSL_get_error(peers[i].ssl, n);
                    running = e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE;
                    break;
                }
                SSL* to = peers[1 - i].ssl;
                for (int done = 0; done < n && running;) {
                    // After a wanted read or write, done is unchanged, so the retry passes the
                    // same pointer and length, as OpenSSL requires.
                    const int w = SSL_write(to, buf.data() + done, n - done);
                    if (w > 0) {
                        done += w;
                        continue;
                    }
                    const int e = SSL_get_error(to, w);
                    running = e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ;
                }
            }
        }
    }
    for (Peer& p : peers) {
        if (p.ssl) SSL_free(p.ssl);
        if (p.fd >= 0) ::close(p.fd);
    }
}

bool TlsRelay::writeAll(SSL* ssl, const char* data, size_t size)
{
    // The client sockets stay blocking and partial writes aren't enabled, so a successful call has
    // written the full size.
    return SSL_write(ssl, data, static_cast<int>(size)) == static_cast<int>(size);
}

bool TlsRelay::readAll(SSL* ssl, char* data, size_t size)
{
    // One SSL_read returns at most one record's data, so a message may take several. A close or
    // error before size bytes gives false.
    for (size_t got = 0; got < size;) {
        const int n = SSL_read(ssl, data + got, static_cast<int>(size - got));
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool TlsRelay::roundTrip(size_t size)
{
    std::vector<char> out(size, 'p'), in(size);
    // Each client's write passes through the relay to the other, making four TLS legs in all. The
    // first failure skips the rest.
    return writeAll(m_a.ssl, out.data(), size) && readAll(m_b.ssl, in.data(), size) &&
           writeAll(m_b.ssl, in.data(), size) && readAll(m_a.ssl, out.data(), size);
}

double TlsRelay::relayCpuSeconds() const
{
    // The clock also counts the thread's handshakes, so a measurement takes the difference of two
    // readings.
    timespec ts{};
    ::clock_gettime(m_relayClock, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

} // namespace ChatBench
