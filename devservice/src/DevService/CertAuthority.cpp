/*
 * Builds a small certificate chain with OpenSSL: a self-signed P-256 CA and a leaf for localhost
 * signed by it, both kept as PEM files. The constructor settles the CA first, since the leaf needs
 * its certificate and key, and then checks the leaf. A pair is remade when one of its files is
 * missing or its certificate is close to its end. File and signing failures are thrown as
 * runtime_error.
 */
#include "DevService/CertAuthority.h"

#include "DevService/PrivateFiles.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace DevService {

namespace {

struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(FILE* p) const { std::fclose(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;
using File = std::unique_ptr<FILE, Free>;

bool exists(const std::string& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

void check(int ok, const char* what)
{
    if (ok <= 0) throw std::runtime_error(std::string("devservice certificate: ") + what);
}

// A failed step on a file: the file and the reason (the system's, else OpenSSL's).
[[noreturn]] void fileError(const char* what, const std::string& path, int err)
{
    // err 0 means the system gave no reason, and the text then comes from OpenSSL's error queue;
    // strerror(0) would yield a success message instead.
    std::string why = err ? std::strerror(err) : "";
    if (why.empty()) {
        char buf[256] = "unknown error";
        if (unsigned long e = ERR_get_error()) ERR_error_string_n(e, buf, sizeof buf);
        why = buf;
    }
    ERR_clear_error();
    throw std::runtime_error(std::string("devservice certificate: cannot ") + what + " " + path + ": " + why);
}

Key newKey()
{
    Key k(EVP_EC_gen("P-256"));
    if (!k) throw std::runtime_error("devservice certificate: key generation");
    return k;
}

void addExt(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The "hash" and "keyid" values are computed from the certificates in this context, so the
    // subject's public key must be set before, and the CA must carry its key identifier before it
    // issues a leaf.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // The certificate takes a copy, so ext is still owned here and freed next.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert makeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long days, long serial)
{
    Cert c(X509_new());
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(c.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.get()), serial);
    // Starts an hour back, so that a client whose clock runs slightly behind still accepts a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.get()), days * 24 * 3600);
    X509_set_pubkey(c.get(), key);
    X509_NAME* name = X509_get_subject_name(c.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tallik devservice"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509* iss = issuer ? issuer : c.get();
    // Copied after the subject is filled in, because a self-signed certificate takes its own
    // subject as issuer.
    X509_set_issuer_name(c.get(), X509_get_subject_name(iss));
    if (!issuer) {
        addExt(c.get(), iss, NID_basic_constraints, "critical,CA:TRUE");
        addExt(c.get(), iss, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExt(c.get(), iss, NID_subject_key_identifier, "hash");
    } else {
        addExt(c.get(), iss, NID_basic_constraints, "critical,CA:FALSE");
        addExt(c.get(), iss, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExt(c.get(), iss, NID_ext_key_usage, "serverAuth");
        addExt(c.get(), iss, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
        addExt(c.get(), iss, NID_authority_key_identifier, "keyid:always");
    }
    // Signed last: the signature covers the fields and extensions set above.
    check(X509_sign(c.get(), issuerKey, EVP_sha256()), "sign");
    return c;
}

// The key file is created 0600 from the start and never through a planted link.
void writeKey(const std::string& path, EVP_PKEY* key)
{
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) fileError("create key file", path, errno);
    File f(::fdopen(fd, "wb"));
    if (!f) {
        // close() may overwrite errno, so the reason is saved first.
        const int err = errno;
        ::close(fd);
        fileError("open key file", path, err);
    }
    // Cleared so that a failure inside OpenSSL is not reported with an older errno; the flush
    // brings out buffered write errors, which fclose() in the deleter would drop.
    errno = 0;
    if (PEM_write_PrivateKey(f.get(), key, nullptr, nullptr, 0, nullptr, nullptr) <= 0 || std::fflush(f.get()) != 0)
        fileError("write key file", path, errno);
}

void writeCert(const std::string& path, X509* cert)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) fileError("create certificate file", path, errno);
    errno = 0;
    if (PEM_write_X509(f.get(), cert) <= 0 || std::fflush(f.get()) != 0)
        fileError("write certificate file", path, errno);
}

Key readKey(const std::string& path)
{
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) fileError("open key file", path, errno);
    Key k(PEM_read_PrivateKey(f.get(), nullptr, nullptr, nullptr));
    if (!k) fileError("read key file", path, 0);
    return k;
}

Cert readCert(const std::string& path)
{
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) fileError("open certificate file", path, errno);
    Cert c(PEM_read_X509(f.get(), nullptr, nullptr, nullptr));
    if (!c) fileError("read certificate file", path, 0);
    return c;
}

bool stillValid(const std::string& path)
{
    Cert c = readCert(path);
    // Renewed a week before it ends.
    time_t soon = std::time(nullptr) + 7 * 24 * 3600;
    // A comparison error returns 0 and counts as expired. A 397-day leaf passes until about day
    // 390.
    return X509_cmp_time(X509_get0_notAfter(c.get()), &soon) > 0;
}

} // namespace

CertAuthority::CertAuthority(const std::string& dir)
    : m_caCert(dir + "/ca.pem"),
      m_caKey(dir + "/ca.key"),
      m_serverCert(dir + "/server.pem"),
      m_serverKey(dir + "/server.key")
{
    privateFolder(dir);
    Key caKey;
    Cert ca;
    if (exists(m_caCert) && exists(m_caKey) && stillValid(m_caCert)) {
        caKey = readKey(m_caKey);
        ca = readCert(m_caCert);
    } else {
        // A new CA key makes the old leaf unverifiable, so the leaf's certificate is removed below
        // and the next check issues another.
        caKey = newKey();
        ca = makeCert(caKey.get(), "Tallik devservice test CA", nullptr, caKey.get(), 3650, std::time(nullptr));
        writeKey(m_caKey, caKey.get());
        writeCert(m_caCert, ca.get());
        ::remove(m_serverCert.c_str());
        m_created = true;
    }
    if (!exists(m_serverCert) || !exists(m_serverKey) || !stillValid(m_serverCert)) {
        Key key = newKey();
        // Serials under one issuer must differ, and both certificates may be made in the same
        // second: time 1000 gives CA 1000 and leaf 1001.
        Cert leaf = makeCert(key.get(), "localhost", ca.get(), caKey.get(), 397, std::time(nullptr) + 1);
        writeKey(m_serverKey, key.get());
        writeCert(m_serverCert, leaf.get());
        m_created = true;
    }
}

} // namespace DevService
