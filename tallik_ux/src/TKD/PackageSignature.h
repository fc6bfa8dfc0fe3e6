#pragma once
// TKD::PackageSignature: checks a detached Ed25519 signature (64 raw bytes) over a whole
// downloaded package against a public key given as 64 hexadecimal digits (OpenSSL 3 EVP).
// Stateless; reentrant.
#include <string>

namespace TKD {

class PackageSignature {
public:
    // True when signature signs data under the key; otherwise false with the reason in error.
    static bool verify(const std::string& data, const std::string& signature, const std::string& publicKeyHex,
                       std::string& error);
};

} // namespace TKD
