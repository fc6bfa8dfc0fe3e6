// A TLS transport that completes a real handshake with an in-process OpenSSL server (memory BIOs;
// its key and certificate are made at start with the library and trusted; no network), after
// which the input chooses what follows: application data, raw or damaged records, close, key
// updates, renegotiation, data from the client, pauses of the protocol above, and how the bytes
// are cut into reads. Reaches the certificate check, onHandshakeCompleted and the read path of an
// established session. The judgement byte picks how the transport judges the server: by name
// (right or wrong), by a pinned fingerprint (right or wrong, with or without a name), neither
// (refused), or a server whose certificate the store does not trust.
//
// Input: a setup byte (bit 0: TLS 1.2 at most; bit 1: the protocol above reads exact counts;
// bits 2-4: its area size; bits 5-7: the read size below), a judgement byte (bits 0-2, see
// Judgement), then steps of an op byte, and for the ops that carry bytes a 2-byte big-endian
// length and that many bytes.
#include "FuzzLog.h"
#include "ASIO/EventLoop.h"
#include "Protocols/IProtocol.h"
#include "SSL/CertificateCheck.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"
#include "TestSupport/StubStream.h"
#include "Utils/Buffer.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kHost = "fuzz.example";

// The server's key and self-signed certificate for kHost, trusted by the engine's store unless
// told otherwise.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string fingerprint;

    explicit Identity(bool trusted)
    {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400L * 3650);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_set_pubkey(cert, key);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "DNS:fuzz.example")) {
            X509_add_ext(cert, san, -1);
            X509_EXTENSION_free(san);
        }
        X509_sign(cert, key, EVP_sha256());
        if (trusted) X509_STORE_add_cert(SSLEngine::instance()->store(), cert);
        fingerprint = CertificateCheck::sha1Fingerprint(cert);
    }
};

const Identity& identity(bool trusted)
{
    static Identity good(true);
    static Identity stranger(false);
    return trusted ? good : stranger;
}

SSL_CTX* serverContext(bool tls12, bool trusted)
{
    static SSL_CTX* contexts[4] = {nullptr, nullptr, nullptr, nullptr};
    SSL_CTX*& ctx = contexts[(tls12 ? 1 : 0) + (trusted ? 0 : 2)];
    if (!ctx) {
        ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx, identity(trusted).cert);
        SSL_CTX_use_PrivateKey(ctx, identity(trusted).key);
        if (tls12) SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
    }
    return ctx;
}

// How the transport judges the server (the judgement byte's bits 0-2).
enum Judgement : uint8_t {
    ByName = 0,        // kHost, trusted: accepted
    WrongName = 1,     // another name: refused, remembered in the bad list
    PinOnly = 2,       // no name, the server's fingerprint pinned: accepted
    WrongPinOnly = 3,  // no name, another fingerprint pinned: refused
    NoNameNoPin = 4,   // refused before anything is judged
    NameAndPin = 5,    // kHost and the server's fingerprint: accepted
    NameWrongPin = 6,  // kHost and another fingerprint: refused
    UntrustedCert = 7, // kHost, a certificate the store does not know: refused
};

// The server end: what the client sent goes in, what the server writes comes out.
class Server {
public:
    Server(bool tls12, bool trusted) : m_ssl(SSL_new(serverContext(tls12, trusted)))
    {
        BIO* in = BIO_new(BIO_s_mem());
        m_out = BIO_new(BIO_s_mem());
        BIO_set_mem_eof_return(in, -1);
        m_in = in;
        SSL_set_bio(m_ssl, in, m_out);
        SSL_set_accept_state(m_ssl);
    }
    ~Server() { SSL_free(m_ssl); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    void feed(const std::string& bytes)
    {
        if (!bytes.empty()) BIO_write(m_in, bytes.data(), static_cast<int>(bytes.size()));
        if (!SSL_is_init_finished(m_ssl)) SSL_do_handshake(m_ssl);
        char buf[4096];
        while (SSL_read(m_ssl, buf, sizeof buf) > 0) {}
        ERR_clear_error();
    }
    void write(const uint8_t* data, size_t n)
    {
        if (n) SSL_write(m_ssl, data, static_cast<int>(n));
        ERR_clear_error();
    }
    void closeNotify() { SSL_shutdown(m_ssl); }
    void keyUpdate()
    {
        if (SSL_version(m_ssl) >= TLS1_3_VERSION && SSL_key_update(m_ssl, SSL_KEY_UPDATE_REQUESTED) == 1)
            SSL_do_handshake(m_ssl);
        ERR_clear_error();
    }
    void renegotiate()
    {
        if (SSL_version(m_ssl) < TLS1_3_VERSION && SSL_renegotiate(m_ssl) == 1) SSL_do_handshake(m_ssl);
        ERR_clear_error();
    }
    bool established() const { return SSL_is_init_finished(m_ssl); }
    std::string take()
    {
        std::string out;
        char buf[4096];
        int n;
        while ((n = BIO_read(m_out, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        return out;
    }

private:
    SSL* m_ssl;
    BIO* m_in = nullptr;
    BIO* m_out = nullptr;
};

// The protocol above: reads areas of one size, touches every byte, can pause and resume.
class Upper : public Protocols::IProtocol {
public:
    Upper(uint32_t areaSize, uint32_t mode) : m_area(areaSize ? areaSize : 1), m_size(areaSize), m_mode(mode) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        IProtocol::onConnected(stream);
        connected = true;
        stream->readMode = m_mode;
        stream->requestData(m_area.data(), m_size);
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        for (uint32_t i = 0; i < size; ++i) sum += data[i];
        if (paused) return false;
        data = m_area.data();
        size = m_size;
        return true;
    }
    void toggle(ASIO::IOStream* stream)
    {
        paused = !paused;
        if (!paused && stream && stream->state() == ASIO::IOStream::Connected)
            stream->requestData(m_area.data(), m_size);
    }

    bool connected = false;
    bool paused = false;
    uint32_t sum = 0;

private:
    std::vector<uint8_t> m_area;
    uint32_t m_size;
    uint32_t m_mode;
};

// The stream below the transport: what the transport sends is collected for the server.
class Bottom : public TestSupport::StubStream {
public:
    Bottom(boost::asio::io_context& c, Protocols::IProtocol* p) : StubStream("FuzzStream", p, &c) {}
    void sendBuffer(Utils::IBuffer* buffer) override
    {
        if (state() == Connected) toServer.append(reinterpret_cast<const char*>(buffer->data()), buffer->size());
        buffer->release();
    }
    std::string toServer;
};

class Session {
public:
    Session(bool tls12, uint32_t areaSize, uint32_t mode, uint32_t chunk, uint8_t judgement)
        : server(tls12, judgement != UntrustedCert), m_chunk(chunk)
    {
        upper = new Upper(areaSize, mode);
        const bool named = judgement < PinOnly || judgement > NoNameNoPin;
        transport = new WinSSLTransport(SSLEngine::instance(), loop, upper,
                                        named ? (judgement == WrongName ? "other.example" : kHost) : "");
        const std::string& right = identity(true).fingerprint;
        if (judgement == PinOnly || judgement == NameAndPin) transport->setPinnedFingerprint(right);
        if (judgement == WrongPinOnly || judgement == NameWrongPin)
            transport->setPinnedFingerprint(std::string(right.rbegin(), right.rend()));
        bottom = std::make_shared<Bottom>(loop.ioContext(), transport);
    }
    ~Session()
    {
        bottom->close();
        poll();
    }

    bool alive() const { return !m_failed && bottom->state() == ASIO::IOStream::Connected; }

    // Runs the exchange until neither side has anything left to say (bounded).
    void pump()
    {
        for (int round = 0; round < 64 && alive(); ++round) {
            std::string up = std::move(bottom->toServer);
            bottom->toServer.clear();
            if (!up.empty()) server.feed(up);
            m_toClient += server.take();
            bool moved = deliver();
            poll();
            if (!moved && bottom->toServer.empty()) break;
        }
    }
    void poll()
    {
        loop.ioContext().restart();
        loop.ioContext().poll();
    }
    void toClient(const uint8_t* data, size_t n) { m_toClient.append(reinterpret_cast<const char*>(data), n); }

    ASIO::EventLoop loop{false};
    Server server;
    Upper* upper;
    WinSSLTransport* transport;
    std::shared_ptr<Bottom> bottom;

private:
    // Hands what the server wrote to the transport in reads of the chosen size; a throw from the
    // read path is the connection's READ error, as a socket's would be.
    bool deliver()
    {
        bool moved = false;
        while (!m_toClient.empty() && bottom->area && alive()) {
            uint32_t n = static_cast<uint32_t>(std::min<size_t>({m_chunk, bottom->areaSize, m_toClient.size()}));
            if (n == 0) break;
            uint8_t* area = bottom->area;
            bottom->area = nullptr;
            std::memcpy(area, m_toClient.data(), n);
            m_toClient.erase(0, n);
            moved = true;
            try {
                if (bottom->onDataReceived(area, n)) bottom->requestData(area, n);
            } catch (const std::exception& e) {
                m_failed = true;
                bottom->reportIOError(ASIO::IOStream::READ, ASIO::Error(e.what(), -1));
            }
        }
        return moved;
    }

    std::string m_toClient;
    uint32_t m_chunk;
    bool m_failed = false;
};

// Takes a 2-byte length and that many bytes (fewer at the end of the input).
bool takeBytes(const uint8_t*& data, size_t& size, const uint8_t*& out, size_t& n)
{
    if (size < 2) return false;
    n = std::min(static_cast<size_t>(data[0]) << 8 | data[1], size - 2);
    out = data + 2;
    data += 2 + n;
    size -= 2 + n;
    return true;
}

constexpr uint32_t kAreaSizes[8] = {1, 7, 100, 512, 4096, 16384, 20000, 65536};
constexpr uint32_t kChunks[8] = {1, 5, 100, 1000, 4096, 16389, 70000, UINT32_MAX};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 2) return 0;
    const uint8_t setup = data[0];
    const uint8_t judgement = data[1] & 7;
    data += 2;
    size -= 2;
    Session s((setup & 1) != 0, kAreaSizes[(setup >> 2) & 7],
              (setup & 2) ? ASIO::IOStream::ReadExact : ASIO::IOStream::ReadSome, kChunks[(setup >> 5) & 7], judgement);
    try {
        s.bottom->onConnected();
    } catch (const std::exception&) {
        return 0;
    }
    s.pump();
    if (!s.upper->connected) return 0;

    while (size > 0 && s.alive()) {
        uint8_t op = data[0];
        ++data;
        --size;
        const uint8_t* bytes = nullptr;
        size_t n = 0;
        switch (op % 9) {
        case 0: // application data from the server
            if (!takeBytes(data, size, bytes, n)) break;
            s.server.write(bytes, n);
            break;
        case 1: // raw bytes on the wire
            if (!takeBytes(data, size, bytes, n)) break;
            s.toClient(bytes, n);
            break;
        case 2: { // a record of the server with one byte changed
            if (!takeBytes(data, size, bytes, n) || n == 0) break;
            s.server.write(bytes + 1, n - 1);
            std::string rec = s.server.take();
            if (!rec.empty()) rec[bytes[0] % rec.size()] ^= static_cast<char>(1u << (bytes[0] & 7));
            s.toClient(reinterpret_cast<const uint8_t*>(rec.data()), rec.size());
            break;
        }
        case 3: s.server.closeNotify(); break;
        case 4: s.server.keyUpdate(); break;
        case 5: s.server.renegotiate(); break;
        case 6: { // data from the client, as one record or as a plain buffer cut into records
            if (!takeBytes(data, size, bytes, n)) break;
            Utils::Buffer* b = (op & 0x10) ? new Utils::Buffer(static_cast<uint32_t>(n), nullptr, 0)
                                           : s.transport->newBuffer(static_cast<uint32_t>(n), 0);
            b->resize(static_cast<uint32_t>(n));
            if (n) std::memcpy(b->data(), bytes, n);
            s.transport->sendBuffer(b);
            break;
        }
        case 7: s.upper->toggle(s.transport); break;
        default: s.poll(); break;
        }
        s.pump();
    }
    return 0;
}
