#pragma once
// TestTLSServer: the server side of TLS over memory BIOs, for unit tests that run a transport
// against a TestSupport::MemStream. Feed it what the client sent; take what it answers.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <string>

namespace TestUtil {

class TestTLSServer {
public:
    // certChain: PEM with the leaf first; maxVersion 0 for the library's maximum.
    TestTLSServer(const std::string& certChain, const std::string& key, int maxVersion = 0)
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_chain_file(m_ctx, certChain.c_str());
        SSL_CTX_use_PrivateKey_file(m_ctx, key.c_str(), SSL_FILETYPE_PEM);
        if (maxVersion) SSL_CTX_set_max_proto_version(m_ctx, maxVersion);
        SSL_CTX_set_num_tickets(m_ctx, 0);
        m_ssl = SSL_new(m_ctx);
        m_in = BIO_new(BIO_s_mem());
        m_out = BIO_new(BIO_s_mem());
        BIO_set_mem_eof_return(m_in, -1);
        SSL_set_bio(m_ssl, m_in, m_out);
        SSL_set_accept_state(m_ssl);
    }
    ~TestTLSServer()
    {
        SSL_free(m_ssl);
        SSL_CTX_free(m_ctx);
    }
    TestTLSServer(const TestTLSServer&) = delete;
    TestTLSServer& operator=(const TestTLSServer&) = delete;

    // Bytes from the client; runs the handshake and collects application data.
    void feed(const std::string& bytes)
    {
        if (!bytes.empty()) BIO_write(m_in, bytes.data(), int(bytes.size()));
        if (!SSL_is_init_finished(m_ssl)) {
            if (SSL_do_handshake(m_ssl) != 1) {
                ERR_clear_error();
                return;
            }
        }
        char buf[16384];
        for (;;) {
            int n = SSL_read(m_ssl, buf, sizeof buf);
            if (n <= 0) break;
            received.append(buf, size_t(n));
        }
        ERR_clear_error();
    }
    bool established() const { return SSL_is_init_finished(m_ssl); }
    // The name the client asked for (SNI), empty when none.
    std::string serverName() const
    {
        const char* n = SSL_get_servername(m_ssl, TLSEXT_NAMETYPE_host_name);
        return n ? n : "";
    }
    void write(const std::string& text) { SSL_write(m_ssl, text.data(), int(text.size())); }
    void renegotiate()
    {
        SSL_renegotiate(m_ssl);
        SSL_do_handshake(m_ssl);
        ERR_clear_error();
    }
    void closeNotify() { SSL_shutdown(m_ssl); }
    // Asks the client for a certificate in the handshake (one missing is accepted).
    void requestClientCertificate()
    {
        SSL_set_verify(m_ssl, SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 1; });
    }
    // What the server wrote since the last call.
    std::string takeOutput()
    {
        std::string out;
        char buf[4096];
        int n;
        while ((n = BIO_read(m_out, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        return out;
    }

    std::string received;

private:
    SSL_CTX* m_ctx;
    SSL* m_ssl;
    BIO* m_in;
    BIO* m_out;
};

} // namespace TestUtil
