#include "SSL/SSLEngine.h"

#include "Exception.h"
#include "Log/Log.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <cstdlib>
#include <filesystem>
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
    const char* file = std::getenv(X509_get_default_cert_file_env());
    const char* dir = std::getenv(X509_get_default_cert_dir_env());
    if (!loadSystemRoots(store(), file ? file : "", dir ? dir : X509_get_default_cert_dir(),
                         X509_get_default_cert_file()))
        LOG_WRN("SSLEngine::SSLEngine() - system root certificates not found");
}

bool SSLEngine::loadSystemRoots(X509_STORE* store, const std::string& file, const std::string& dir,
                                const std::string& bundle)
{
    bool loaded = false;
    if (!file.empty()) loaded = X509_STORE_load_file(store, file.c_str()) == 1;
    // A hashed folder is read certificate by certificate as chains need them; only without one
    // is the whole bundle parsed up front.
    if (hasHashedEntries(dir) && X509_STORE_load_path(store, dir.c_str()) == 1) return true;
    if (!loaded && !bundle.empty()) loaded = X509_STORE_load_file(store, bundle.c_str()) == 1;
    ERR_clear_error();
    return loaded;
}

bool SSLEngine::hasHashedEntries(const std::string& dir)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // <8 hex digits>.<n>, as the subject-hash lookup names them
        if (name.size() >= 10 && name[8] == '.' && name.find_first_not_of("0123456789abcdef") == 8) return true;
    }
    return false;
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
