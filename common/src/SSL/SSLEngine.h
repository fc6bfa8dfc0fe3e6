#pragma once
// SSLEngine: the process-wide TLS engine. Holds the one client SSL_CTX that every TLS transport
// draws its SSL object from (TLS 1.2 at least, system roots plus an extra CA file when a setting
// names one; the system roots are read lazily from the hashed root folder) and the list of bad
// certificates. Created on first use, kept until the process ends.
// Thread: any; the context is read-only after creation except for trusted CA files.
#include "SSL/CertificateManager.h"

#include <openssl/ossl_typ.h>

#include <string>

class SSLEngine {
public:
    // The engine, created on first use under a lock.
    static SSLEngine* instance();

    SSLEngine(const SSLEngine&) = delete;
    SSLEngine& operator=(const SSLEngine&) = delete;
    virtual ~SSLEngine();

    // Protocol versions and cipher suites are the library's defaults; these only log.
    virtual void setProtocol(const char* protocol);
    virtual void setCipher(const char* cipher);

    // Trusts the CA certificates of a PEM file in addition to the system roots. For the
    // configured CA of a private deployment; false when the file cannot be read.
    bool addTrustedCAFile(const std::string& path);

    SSL_CTX* context() const noexcept { return m_ctx; }
    X509_STORE* store() const noexcept;
    CertificateManager& certificates() noexcept { return m_certificates; }

    // The system roots: the file that the environment names, then the hashed root folder (looked
    // up lazily as chains need it, so start-up parses no certificate), or the bundle file when the
    // folder has no hashed names. False when nothing could be loaded.
    static bool loadSystemRoots(X509_STORE* store, const std::string& file, const std::string& dir,
                                const std::string& bundle);
    // Whether dir holds a certificate named by its subject hash ("1a2b3c4d.0").
    static bool hasHashedEntries(const std::string& dir);

private:
    SSLEngine();

    SSL_CTX* m_ctx = nullptr;
    CertificateManager m_certificates;
};
