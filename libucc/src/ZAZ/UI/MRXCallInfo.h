#pragma once
// ZAZ::UI::MRXCallInfo: the call info of a chat made from a conference invitation. Matching by
// invite id is the base behaviour; the rest is filled in by the calls stage.
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/ACallInfo.h"

namespace ZAZ::UI {

class MRXCallInfo : public ACallInfo {
public:
    explicit MRXCallInfo(const ZAZ::ConfInvite& invite);

    // The same invite id (or, when marked so, the same call name).
    virtual bool isSameCall(const ZAZ::ConfInvite& invite) const;
    void setMatchByName(bool on) noexcept { m_matchByName = on; }

    uint64_t inviteId = 0;

private:
    bool m_matchByName = false;
};

} // namespace ZAZ::UI
