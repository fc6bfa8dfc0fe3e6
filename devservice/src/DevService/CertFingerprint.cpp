/*
 * Hashes the DER form of the file's first certificate with SHA-1; a file that cannot be opened,
 * parsed or digested gives an empty string.
 */
#include "DevService/CertFingerprint.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>

namespace DevService {

std::string certificateSha1(const std::string& pemPath)
{
    FILE* f = std::fopen(pemPath.c_str(), "r");
    if (!f) return {};
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    if (!cert) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    const bool ok = X509_digest(cert, EVP_sha1(), digest, &n) == 1;
    X509_free(cert);
    if (!ok) return {};
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        // High half first: byte 0xA5 gives "a5", so SHA-1's 20 bytes become 40 digits.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

} // namespace DevService
