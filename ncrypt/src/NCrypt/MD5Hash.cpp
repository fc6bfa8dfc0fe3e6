#include "NCrypt/MD5Hash.h"

#include <openssl/evp.h>

namespace NCrypt {

namespace {
constexpr uint32_t kAlgorithmId = 0x8003;
}

MD5Hash::MD5Hash() : DigestContext(EVP_md5(), kAlgorithmId, DigestSize) {}

} // namespace NCrypt
