#pragma once
// The floor of the chat round trip: a raw TLS relay on loopback (OpenSSL, the service's own test
// certificate) between two TLS clients, A and B. Whatever one client writes the relay's thread reads
// and writes to the other, so a round trip A -> relay -> B -> relay -> A crosses the same four TLS
// legs as a chat message and its answer through the service, with no framing, parsing or storage.
#include <cstddef>
#include <ctime>
#include <openssl/ssl.h>
#include <string>
#include <thread>

namespace ChatBench {

class TlsRelay {
public:
    // dir: a folder for the service's test CA and server certificate.
    explicit TlsRelay(const std::string& dir);
    ~TlsRelay();
    TlsRelay(const TlsRelay&) = delete;
    TlsRelay& operator=(const TlsRelay&) = delete;

    // A writes size bytes, B reads them and writes size bytes back, A reads them; false on an error.
    bool roundTrip(size_t size);
    // CPU time the relay's thread has used so far.
    double relayCpuSeconds() const;

private:
    struct Client {
        int fd = -1;
        SSL* ssl = nullptr;
    };
    Client connectClient();
    void relay(int listener);
    static bool writeAll(SSL* ssl, const char* data, size_t size);
    static bool readAll(SSL* ssl, char* data, size_t size);

    SSL_CTX* m_serverCtx = nullptr;
    SSL_CTX* m_clientCtx = nullptr;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    clockid_t m_relayClock{};
    Client m_a, m_b;
    std::thread m_thread;
};

} // namespace ChatBench
