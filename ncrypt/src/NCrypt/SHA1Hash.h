#pragma once
// NCrypt::SHA1Hash: SHA-1 (FIPS 180-4) digests of 20 bytes over OpenSSL. Never throws: a failure is
// logged and final() reports it. Used by one thread at a time.
#include "NCrypt/DigestContext.h"

namespace NCrypt {

class SHA1Hash : public DigestContext {
public:
    static constexpr uint32_t DigestSize = 20;

    SHA1Hash();
};

} // namespace NCrypt
