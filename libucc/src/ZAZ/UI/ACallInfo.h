#pragma once
// ZAZ::UI::ACallInfo: the conference-call state of a chat. This base keeps the call id, its name and
// the own call state; the chat-call behaviour is filled in by the calls stage. Counted; UI thread.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class ACallInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<ACallInfo>;

    // The call runs on the server (its invite carried a session number).
    virtual bool isActive() const { return m_active; }
    void setActive(bool on) noexcept { m_active = on; }

    uint64_t callId = 0;
    std::string name;
    int32_t callState = 0;
    int32_t announcedState = 0;
    uint64_t messageStamp = 0;

protected:
    bool m_active = false;
};

} // namespace ZAZ::UI
