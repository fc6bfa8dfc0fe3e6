#include "NCrypt/SHA1Hash.h"

#include <openssl/evp.h>

namespace NCrypt {

namespace {
constexpr uint32_t kAlgorithmId = 0x8004;
}

SHA1Hash::SHA1Hash() : m_context(EVP_sha1(), kAlgorithmId, DigestSize) {}

SHA1Hash::~SHA1Hash() = default;

void SHA1Hash::reset()
{
    m_context.reset();
}

void SHA1Hash::update(const void* data, size_t size)
{
    m_context.update(data, size);
}

bool SHA1Hash::final(uint8_t* out)
{
    return m_context.final(out);
}

} // namespace NCrypt
