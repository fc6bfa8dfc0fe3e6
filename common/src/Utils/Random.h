#pragma once
// Utils::Random: a statistical (not cryptographic) MT19937 generator, seeded from the clocks,
// its own address and a draw of the shared process-wide generator. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace Utils {

class Random {
public:
    Random();
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    // Reseeds the generator with a fixed value (repeatable sequences).
    void seed(uint32_t value) { m_gen.seed(value); }
    // y1 ^ (y2 << 16) of two successive generator outputs.
    uint32_t nextUInt();
    // The first nextUInt() is the low half, the second the high half.
    uint64_t nextUInt64();
    // Each byte is the low 8 bits of one nextUInt().
    void fillBytes(void* buffer, size_t count);
    // Appends count characters of the alphabet at nextUInt() % alphabetLength; a null alphabet
    // is the 62 ASCII digits and letters.
    void appendString(std::string& out, size_t count, const char* alphabet = nullptr, size_t alphabetLength = 0);

    static const char kDefaultAlphabet[63];

private:
    struct SharedTag {};
    explicit Random(SharedTag);
    static uint32_t drawShared();

    std::mt19937 m_gen;
};

} // namespace Utils
