#pragma once
// ZAZ::UI::PhoneCallMoveInfo: the move of a phone call to other media servers, with the reader of
// its key/value entries. Counted; built on the network thread, then only read.
#include "RefObj.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVCursor;
} // namespace UCP::PKT

namespace ZAZ::UI {

class PhoneCallMoveInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<PhoneCallMoveInfo>;

    struct Fields {
        uint64_t bridgeId = 0; // 132
        Utils::StrSlice sbc;   // 136
        Utils::StrSlice did;   // 137
        Utils::StrSlice ac;    // 131
        Utils::StrSlice pin;   // 140

        // As PhoneCallInfo::Fields::read, for the move keys.
        void read(UCP::PKT::KVCursor cursor);
    };

    PhoneCallMoveInfo(uint64_t callId, const Fields& fields, uint32_t type);

    uint64_t callId = 0;
    uint64_t bridgeId = 0;
    std::string sbc;
    std::string did;
    std::string ac;
    std::string pin;
    uint32_t type = 0;
};

} // namespace ZAZ::UI
