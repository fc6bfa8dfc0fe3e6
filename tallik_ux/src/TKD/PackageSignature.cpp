#include "TKD/PackageSignature.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {

namespace {

bool fromHex(const std::string& hex, std::vector<uint8_t>& out)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
}

} // namespace

bool PackageSignature::verify(const std::string& data, const std::string& signature, const std::string& publicKeyHex,
                              std::string& error)
{
    std::vector<uint8_t> key;
    if (publicKeyHex.empty()) {
        error = "no public key is set";
        return false;
    }
    if (!fromHex(publicKeyHex, key) || key.size() != 32) {
        error = "the public key is not 32 bytes in hex";
        return false;
    }
    if (signature.size() != 64) {
        error = "the signature is not 64 bytes";
        return false;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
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
