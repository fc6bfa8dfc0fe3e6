#include "NCrypt/MD5Hash.h"

#include <openssl/evp.h>

namespace NCrypt {

namespace {
constexpr uint32_t kAlgorithmId = 0x8003;
}

MD5Hash::MD5Hash() : m_context(EVP_md5(), kAlgorithmId, DigestSize) {}

MD5Hash::~MD5Hash() = default;

void MD5Hash::reset()
{
    m_context.reset();
}

void MD5Hash::update(const void* data, size_t size)
{
    m_context.update(data, size);
}

bool MD5Hash::final(uint8_t* out)
{
    return m_context.final(out);
}

} // namespace NCrypt
