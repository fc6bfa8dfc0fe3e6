// The server-certificate check over DER chains: certificate parsing, chain building against a
// store, usage, validity and name matching, and the status the policy reports.
// Input: one flags byte, then items of a 2-byte big-endian length and that many bytes. Flags:
// bit 0 trusts the last certificate (it goes into the store, not the chain); bits 1-2 pick the
// server name (fuzz.example, 127.0.0.1, [::1], or the first item as text). The first
// certificate item is the leaf, the others are what the server sent along.
#include "FuzzLog.h"
#include "SSL/CertificateCheck.h"
#include "SSL/CertificateManager.h"
#include "SSL/SSLCertificate.h"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Item {
    const uint8_t* data;
    size_t size;
};

std::vector<Item> items(const uint8_t* data, size_t size)
{
    std::vector<Item> out;
    while (size >= 2 && out.size() < 8) {
        size_t n = static_cast<size_t>(data[0]) << 8 | data[1];
        data += 2;
        size -= 2;
        if (n > size) n = size;
        out.push_back({data, n});
        data += n;
        size -= n;
    }
    return out;
}

X509* parse(const Item& item)
{
    const unsigned char* p = item.data;
    return d2i_X509(nullptr, &p, static_cast<long>(item.size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    std::vector<Item> parts = items(data + 1, size - 1);

    std::string serverName;
    size_t first = 0;
    switch ((flags >> 1) & 3) {
    case 0: serverName = "fuzz.example"; break;
    case 1: serverName = "127.0.0.1"; break;
    case 2: serverName = "[::1]"; break;
    default:
        if (!parts.empty()) serverName.assign(reinterpret_cast<const char*>(parts[0].data), parts[0].size);
        first = 1;
        break;
    }
    (void)CertificateCheck::isIPLiteral(serverName);
    (void)CertificateCheck::stripBrackets(serverName);

    std::vector<X509*> certs;
    for (size_t i = first; i < parts.size(); ++i)
        if (X509* x = parse(parts[i])) certs.push_back(x);
    if (certs.empty()) {
        ERR_clear_error();
        return 0;
    }

    X509_STORE* store = X509_STORE_new();
    STACK_OF(X509)* chain = sk_X509_new_null();
    size_t untrustedEnd = certs.size();
    if ((flags & 1) && certs.size() > 1) {
        X509_STORE_add_cert(store, certs.back());
        --untrustedEnd;
    }
    for (size_t i = 1; i < untrustedEnd; ++i) sk_X509_push(chain, certs[i]);

    try {
        CertificateCheck::Result r = CertificateCheck::verify(certs[0], chain, store, serverName);
        (void)CertificateCheck::statusName(r.status);
        if (r.ran && r.status != CertificateCheck::OK) {
            // As the transport does for a refused certificate: the bad list remembers it.
            unsigned char* der = nullptr;
            int n = i2d_X509(certs[0], &der);
            if (n > 0) {
                CertificateManager bad;
                auto d = makeRef<SSLCertificate::Data>(der, static_cast<uint32_t>(n));
                bad.check(d, serverName);
            }
            OPENSSL_free(der);
        }
    } catch (const std::invalid_argument&) {
        // A server name that is neither a host name nor an address.
    }
    (void)CertificateCheck::sha1Fingerprint(certs[0]);

    sk_X509_free(chain);
    X509_STORE_free(store);
    for (X509* x : certs) X509_free(x);
    ERR_clear_error();
    return 0;
}
