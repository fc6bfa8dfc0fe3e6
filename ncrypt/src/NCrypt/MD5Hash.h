#pragma once
// NCrypt::MD5Hash: MD5 (RFC 1321) digests of 16 bytes over OpenSSL. Never throws: a failure is
// logged and final() reports it. Used by one thread at a time.
#include "NCrypt/DigestContext.h"
#include "NCrypt/IHash.h"

namespace NCrypt {

class MD5Hash : public IHash {
public:
    static constexpr uint32_t DigestSize = 16;

    MD5Hash();
    ~MD5Hash() override;

    void reset() override;
    void update(const void* data, size_t size) override;
    bool final(uint8_t* out) override;

private:
    DigestContext m_context;
};

} // namespace NCrypt
