#pragma once
// DevService::Sbc::HelloStrikes: the refused hellos of each number a hello claims, so that a caller
// who keeps guessing rooms or keys is slowed. The first 8 refusals cost nothing; each further one
// shuts the number out for 1 s, doubling up to 60 s, and a hello while the number is shut out is
// refused unchecked (and counts no further). A number forgets its refusals 10 minutes after the
// last one; at most 4096 numbers are kept, the one refused longest ago goes first. Owned by
// DevService::Sbc::Server, used on its I/O thread only; times are that server's clock (ms).
#include <cstdint>
#include <map>
#include <string>

namespace DevService::Sbc {

class HelloStrikes {
public:
    static constexpr uint32_t freeRefusals = 8;
    static constexpr uint64_t firstShutOutMs = 1000, longestShutOutMs = 60000, memoryMs = 600000;
    static constexpr size_t maxNumbers = 4096;

    bool shutOut(const std::string& number, uint64_t now) const;
    void refused(const std::string& number, uint64_t now);
    // Drops the numbers whose last refusal is older than memoryMs.
    void forgetOld(uint64_t now);

private:
    struct Entry {
        uint32_t count = 0;
        uint64_t last = 0, until = 0;
    };
    std::map<std::string, Entry> m_numbers;
};

} // namespace DevService::Sbc
