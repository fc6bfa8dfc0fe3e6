#pragma once
// ZAZ::UI::UserEntry: the data of one user as a resolve reply or a profile push carries it
// (keys 65, 3, 8, 9, 10, 72, 67, 117, 129, 130, 76/110). A plain value.
#include <cstdint>
#include <string>

namespace ZAZ::UI {

struct UserEntry {
    uint64_t uid = 0;        // 65
    std::string texts[6];    // 3, 8, 9, 10, 72, 67
    uint64_t value117 = 0;   // 117
    uint32_t value129 = 0;   // 129
    uint32_t value130 = 0;   // 130
    uint64_t groupId = 0;    // 76
    uint32_t groupValue = 0; // 110
};

} // namespace ZAZ::UI
