#include "SSL/SSLEngine.h"

#include "Exception.h"
#include "Log/Log.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <mutex>

SSLEngine* SSLEngine::instance()
{
    static std::mutex lock;
    static SSLEngine* engine = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (!engine) engine = new SSLEngine;
    return engine;
}

SSLEngine::SSLEngine()
{
    m_ctx = SSL_CTX_new(TLS_client_method());
    if (!m_ctx) throwExceptionf("SSLEngine::SSLEngine() - can't create TLS context (0x%lx)", ERR_get_error());
    SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
    // The certificate is judged after the handshake (CertificateCheck), not by the library.
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_NONE, nullptr);
    // Sessions are never renegotiated.
    SSL_CTX_set_options(m_ctx, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_session_cache_mode(m_ctx, SSL_SESS_CACHE_OFF);
    if (SSL_CTX_set_default_verify_paths(m_ctx) != 1) {
        LOG_WRN("SSLEngine::SSLEngine() - system root certificates not found");
        ERR_clear_error();
    }
}

SSLEngine::~SSLEngine()
{
    LOG_MA1("SSLEngine::~SSLEngine()");
    SSL_CTX_free(m_ctx);
}

void SSLEngine::setProtocol(const char* protocol)
{
    LOG_PNC("SSLEngine::setProtocol(%s) - WinSSLEngine not supported this method", protocol ? protocol : "");
}

void SSLEngine::setCipher(const char* cipher)
{
    LOG_PNC("SSLEngine::setCipher(%s) - WinSSLEngine not supported this method", cipher ? cipher : "");
}

X509_STORE* SSLEngine::store() const noexcept
{
    return SSL_CTX_get_cert_store(m_ctx);
}

bool SSLEngine::addTrustedCAFile(const std::string& path)
{
    if (X509_STORE_load_file(store(), path.c_str()) != 1) {
        LOG_WRN("SSLEngine::addTrustedCAFile(%s) - can't load: 0x%lx", path.c_str(), ERR_get_error());
        ERR_clear_error();
        return false;
    }
    LOG_INF("SSLEngine::addTrustedCAFile(%s) - loaded", path.c_str());
    return true;
}
