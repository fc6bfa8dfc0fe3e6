#pragma once
// NCrypt::MD5Hash: MD5 (RFC 1321) digests of 16 bytes over OpenSSL. Never throws: a failure is
// logged and final() reports it. Used by one thread at a time.
#include "NCrypt/DigestContext.h"

namespace NCrypt {

class MD5Hash : public DigestContext {
public:
    static constexpr uint32_t DigestSize = 16;

    MD5Hash();
};

} // namespace NCrypt
