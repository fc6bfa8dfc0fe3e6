#pragma once
// ZAZ::RosterContactInfo: the contact information of one user as login responses and roster items
// carry it. Filled on the network loop, then only read; shared by reference.
#include "RefObj.h"
#include "UCP/PKT/KVCursor.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class RosterContactInfo : public RefObj {
public:
    // Reads contact entries from the cursor on until the closing entry (key 0), which is left
    // at the cursor; unknown entries are logged and skipped.
    void readContactInfo(UCP::PKT::KVCursor& cursor);

    uint64_t userId = 0;   // key 4
    uint64_t groupId = 0;  // set by the roster walk
    uint32_t value5 = 0;   // key 5
    std::string text3;     // key 3
    std::string text8;     // key 8
    std::string text9;     // key 9
    std::string text10;    // key 10
    std::string text67;    // key 67
    uint64_t value117 = 0; // key 117
};

} // namespace ZAZ
