#include "NCrypt/SHA1Hash.h"

#include <openssl/evp.h>

namespace NCrypt {

namespace {
constexpr uint32_t kAlgorithmId = 0x8004;
}

SHA1Hash::SHA1Hash() : DigestContext(EVP_sha1(), kAlgorithmId, DigestSize) {}

} // namespace NCrypt
