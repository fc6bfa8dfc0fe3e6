#pragma once
// UCP::MemberRecord: one record of the packed member lists of the launch packets: entry 50
// holds 24-byte records (user id, two position values), entry 143 32-byte ones (plus a third).
#include "Utils/StrSlice.h"

#include <cstdint>
#include <vector>

namespace UCP {

struct MemberRecord {
    static constexpr uint32_t kShortSize = 24; // entry 50
    static constexpr uint32_t kLongSize = 32;  // entry 143

    uint64_t userId = 0;
    uint64_t positionOne = 0;
    uint64_t positionTwo = 0;
    uint64_t valueThree = 0; // 32-byte records only

    // Whole records of recordSize (24 or 32) bytes; a shorter tail is ignored.
    static std::vector<MemberRecord> readList(Utils::StrSlice bytes, uint32_t recordSize);
};

} // namespace UCP
