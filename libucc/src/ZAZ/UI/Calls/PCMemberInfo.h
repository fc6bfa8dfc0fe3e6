#pragma once
// ZAZ::UI::PCMemberInfo: one member of a phone call, with the reader of its key/value entries.
// Counted; built on the network thread, then only read.
#include "RefObj.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVCursor;
} // namespace UCP::PKT

namespace ZAZ::UI {

class PCMemberInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<PCMemberInfo>;

    struct Fields {
        uint64_t userId = 0;    // 65
        Utils::StrSlice number; // 71
        Utils::StrSlice name;   // 3

        // As PhoneCallInfo::Fields::read, for the member keys.
        void read(UCP::PKT::KVCursor cursor);
    };

    PCMemberInfo(uint64_t memberId, const Fields& fields);

    uint64_t memberId = 0;
    uint64_t userId = 0;
    std::string number;
    std::string name;
};

} // namespace ZAZ::UI
