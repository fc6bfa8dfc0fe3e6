#pragma once
// ZAZ::UI::PCMember: one member (leg) of a phone call with its service status. Counted; lives on
// the phone-call manager's thread.
#include "RefObj.h"
#include "ZAZ/UI/Calls/PCMemberInfo.h"

#include <cstdint>

namespace ZAZ::UI {

class PCMember : public RefObj {
public:
    using Ptr = RefObj::Ptr<PCMember>;

    PCMember(PCMemberInfo* info, uint32_t status) : info(info), status(status) {}
    ~PCMember() override = default;

    uint64_t memberId() const noexcept { return info->memberId; }

    PCMemberInfo::Ptr info;
    uint32_t status = 0;
    // Set for every member when the session was lost; cleared when the service confirms it.
    bool stale = false;
};

} // namespace ZAZ::UI
