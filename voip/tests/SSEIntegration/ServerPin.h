#pragma once
// The SHA-1 fingerprint of a PEM certificate file as call signalling writes it: lower-case hex
// pairs joined by ':' (the TLS layer reports upper-case digits without separators).
#include "SSL/CertificateCheck.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace SSETest {

inline std::string signalledPin(const std::string& pemPath)
{
    FILE* f = std::fopen(pemPath.c_str(), "r");
    if (!f) return {};
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    const std::string hex = CertificateCheck::sha1Fingerprint(cert);
    X509_free(cert);
    std::string out;
    for (size_t i = 0; i < hex.size(); ++i) {
        if (i && i % 2 == 0) out += ':';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(hex[i])));
    }
    return out;
}

} // namespace SSETest
