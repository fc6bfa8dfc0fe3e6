#pragma once
// NCrypt::DigestContext: an IHash over one OpenSSL EVP digest; the hash classes name the
// algorithm. Failures are logged and never thrown. Used by one thread at a time.
#include "NCrypt/IHash.h"

#include <cstddef>
#include <cstdint>

typedef struct evp_md_st EVP_MD;
typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace NCrypt {

class DigestContext : public IHash {
public:
    // algId names the algorithm in log lines.
    DigestContext(const EVP_MD* md, uint32_t algId, uint32_t digestSize);
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    ~DigestContext() override;

    void reset() override;
    void update(const void* data, size_t size) override;
    bool final(uint8_t* out) override;

private:
    void create();
    void destroy();

    const EVP_MD* m_md;
    EVP_MD_CTX* m_ctx = nullptr;
    bool m_ready = false; // a digest is started and not yet finished
    uint32_t m_algId;
    uint32_t m_size;
};

} // namespace NCrypt
