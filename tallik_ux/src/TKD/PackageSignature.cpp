#include "TKD/PackageSignature.h"

#include "Utils/functions.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>

namespace TKD {

bool PackageSignature::verify(const std::string& data, const std::string& signature, const std::string& publicKeyHex,
                              std::string& error)
{
    if (publicKeyHex.empty()) {
        error = "no public key is set";
        return false;
    }
    uint8_t key[32];
    if (publicKeyHex.size() != 2 * sizeof(key) ||
        publicKeyHex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        error = "the public key is not 32 bytes in hex";
        return false;
    }
    hex2bin(publicKeyHex.data(), static_cast<uint32_t>(publicKeyHex.size()), key);
    if (signature.size() != 64) {
        error = "the signature is not 64 bytes";
        return false;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key,
                                                                                         sizeof(key)),
                                                             &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
        error = "cannot set up the verification";
        return false;
    }
    const int ok = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                    signature.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (ok != 1) {
        error = "the signature does not match";
        return false;
    }
    return true;
}

} // namespace TKD
