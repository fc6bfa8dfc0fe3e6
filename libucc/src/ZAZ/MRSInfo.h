#pragma once
// ZAZ::MRSInfo: a read status: the read mark (a message time stamp) and the time it was set.
#include <cstdint>

namespace ZAZ {

struct MRSInfo {
    uint64_t mark = 0;
    uint64_t time = 0;

    // A greater mark, or the same mark set earlier.
    bool newerThan(const MRSInfo& other) const noexcept
    {
        return mark > other.mark || (mark == other.mark && time < other.time);
    }
    bool operator==(const MRSInfo&) const noexcept = default;
};

} // namespace ZAZ
