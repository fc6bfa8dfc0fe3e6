#pragma once
// qv::CryptoParams and qv::CryptoList: the SDES crypto lines of one media (tag, suite, key). For
// the two SRTP suites the key is the 16-byte master key followed by the 14-byte salt; on the
// screen-sharing line the "key" is the peer certificate's SHA-1 fingerprint or common name. Key
// bytes are wiped when an entry goes.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

enum CryptoSuite : int32_t {
    CS_NONE = 0,
    CS_AES_CM_128_HMAC_SHA1_80 = 1,
    CS_AES_CM_128_HMAC_SHA1_32 = 2,
    CS_SSL_CRT_SHA1 = 3,
    CS_SSL_CRT_CNAME = 4,
};

struct CryptoParams {
    CryptoParams() = default;
    CryptoParams(uint32_t tag, CryptoSuite suite, std::string key) : tag(tag), suite(suite), key(std::move(key)) {}
    CryptoParams(const CryptoParams&) = default;
    CryptoParams& operator=(const CryptoParams& other);
    ~CryptoParams();

    uint32_t tag = 0;
    CryptoSuite suite = CS_NONE;
    std::string key;
};

using CryptoList = std::vector<CryptoParams>;

// Overwrites the bytes of a secret text with zeros (the compiler may not drop it).
void wipeSecret(std::string& text) noexcept;

} // namespace qv
