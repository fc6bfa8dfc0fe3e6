#pragma once
// DevService::Sbc::HelloStrikes: the refused hellos and resumes of each source address, so that a
// caller who keeps guessing rooms or keys is slowed, whatever number it claims (a stranger's
// guesses never shut out the number's own user elsewhere). The first 8 refusals cost nothing;
// each further one shuts the source out for 1 s, doubling up to 60 s, and a hello while the source
// is shut out is refused unchecked (and counts no further). A source forgets its refusals 10
// minutes after the last one; at most 4096 sources are kept, the one refused longest ago goes first. The SBC
// (hellos, resumes), the conference bridge (pings) and the RTP gateway (upgrades) each own one and
// use it under their own thread or lock; times are the owner's clock (ms).
#include <cstdint>
#include <map>
#include <string>

namespace DevService::Sbc {

class HelloStrikes {
public:
    static constexpr uint32_t freeRefusals = 8;
    static constexpr uint64_t firstShutOutMs = 1000, longestShutOutMs = 60000, memoryMs = 600000;
    static constexpr size_t maxSources = 4096;

    bool shutOut(const std::string& source, uint64_t now) const;
    void refused(const std::string& source, uint64_t now);
    // Drops the sources whose last refusal is older than memoryMs.
    void forgetOld(uint64_t now);

private:
    struct Entry {
        uint32_t count = 0;
        uint64_t last = 0, until = 0;
    };
    std::map<std::string, Entry> m_sources;
};

} // namespace DevService::Sbc
