#pragma once
// DevService::WebApi crypto helpers over OpenSSL: digests, random tokens, constant-time compare.
#include <cstddef>
#include <string>
#include <string_view>

namespace DevService::WebApi {

std::string sha256Hex(std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);
// n random bytes from RAND_bytes, as 2n lower-case hex digits.
std::string randomHex(size_t bytes);
// Random decimal digits (for verification codes).
std::string randomDigits(size_t count);
bool constantTimeEqual(std::string_view a, std::string_view b);
bool isLowerHex(std::string_view s, size_t len);

} // namespace DevService::WebApi
