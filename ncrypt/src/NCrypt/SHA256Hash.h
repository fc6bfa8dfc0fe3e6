#pragma once
// NCrypt::SHA256Hash: SHA-256 (FIPS 180-4) digests of 32 bytes over OpenSSL. Never throws: a failure is
// logged and final() reports it. Used by one thread at a time.
#include "NCrypt/DigestContext.h"

namespace NCrypt {

class SHA256Hash : public DigestContext {
public:
    static constexpr uint32_t DigestSize = 32;

    SHA256Hash();
};

} // namespace NCrypt
