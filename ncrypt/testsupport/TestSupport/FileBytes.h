#pragma once
// Test data for file transfers: a file's bytes, their SHA-256 in hex, and seeded random bytes.
#include "NCrypt/SHA256Hash.h"
#include "TestSupport/ReadFile.h"
#include "Utils/functions.h"

#include <cstdint>
#include <random>
#include <string>

namespace TestSupport {

inline std::string sha256Of(const std::string& bytes)
{
    NCrypt::SHA256Hash h;
    h.update(bytes.data(), bytes.size());
    uint8_t digest[NCrypt::SHA256Hash::DigestSize];
    if (!h.final(digest)) return {};
    return Utils::bytesToHex(digest, sizeof digest);
}

inline std::string pattern(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

} // namespace TestSupport
