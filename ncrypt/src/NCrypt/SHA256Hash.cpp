#include "NCrypt/SHA256Hash.h"

#include <openssl/evp.h>

namespace NCrypt {

namespace {
constexpr uint32_t kAlgorithmId = 0x800C;
}

SHA256Hash::SHA256Hash() : DigestContext(EVP_sha256(), kAlgorithmId, DigestSize) {}

} // namespace NCrypt
