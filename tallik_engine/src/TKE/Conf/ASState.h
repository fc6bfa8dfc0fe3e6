#pragma once
// TKE::Conf::ASState: the active speakers of a call (at most 7 records: low 32 bits the speaker's
// call id, high 32 bits its level), the microphone level and two warnings. Written by the audio
// agent (the speakers on the thread that received them, one writer at a time under the session's
// speakers lock; the rest on the engine thread), read on the UI threads by the bridges: count,
// version and entries under a spin lock, the four single values as atomics. Counted; held by the
// session.
#include "RefObj.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace TKE::Conf {

class ASState : public RefObj {
public:
    using Ptr = RefObj::Ptr<ASState>;
    static constexpr uint32_t kMaxEntries = 7;

    struct Snapshot {
        uint32_t count = 0;
        uint32_t version = 0;
        std::array<uint64_t, kMaxEntries> entries{};
    };

    // Stores the records when they differ (more than 7: the first 7, with a panic line).
    void update(const std::vector<uint64_t>& records);
    // Copies count, version and entries into out when the version differs from out's; true then.
    bool copyIfChanged(Snapshot& out) const;
    uint32_t version() const;

    std::atomic<uint32_t> micLevel{0};
    std::atomic<uint32_t> noiseCount{0};
    std::atomic<bool> haveNoise{false};
    std::atomic<bool> haveMutedVoice{false};

private:
    void lock() const;
    void unlock() const { m_lock.store(0, std::memory_order_release); }

    uint32_t m_count = 0;
    uint32_t m_version = 0;
    std::array<uint64_t, kMaxEntries> m_entries{};
    mutable std::atomic<int32_t> m_lock{0};
};

} // namespace TKE::Conf
