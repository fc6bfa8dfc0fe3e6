#include "DevService/WebApi/Crypto.h"

#include "Utils/functions.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace DevService::WebApi {

std::string sha256Hex(std::string_view data)
{
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), d);
    return Utils::bytesToHex(d, sizeof d);
}

std::string hmacSha256Hex(std::string_view key, std::string_view data)
{
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), d, &n);
    return Utils::bytesToHex(d, n);
}

std::string randomHex(size_t bytes)
{
    std::vector<unsigned char> b(bytes);
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) throw std::runtime_error("RAND_bytes failed");
    return Utils::bytesToHex(b.data(), b.size());
}

std::string randomDigits(size_t count)
{
    std::string out;
    while (out.size() < count) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1) throw std::runtime_error("RAND_bytes failed");
        if (b < 250) out.push_back(static_cast<char>('0' + b % 10)); // no modulo bias
    }
    return out;
}

bool constantTimeEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool isLowerHex(std::string_view s, size_t len)
{
    if (s.size() != len) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace DevService::WebApi
