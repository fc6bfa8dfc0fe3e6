#include "NCrypt/SHA256Hash.h"

#include <openssl/evp.h>

namespace NCrypt {

namespace {
constexpr uint32_t kAlgorithmId = 0x800C;
}

SHA256Hash::SHA256Hash() : m_context(EVP_sha256(), kAlgorithmId, DigestSize) {}

SHA256Hash::~SHA256Hash() = default;

void SHA256Hash::reset()
{
    m_context.reset();
}

void SHA256Hash::update(const void* data, size_t size)
{
    m_context.update(data, size);
}

bool SHA256Hash::final(uint8_t* out)
{
    return m_context.final(out);
}

} // namespace NCrypt
