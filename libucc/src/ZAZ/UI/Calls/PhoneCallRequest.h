#pragma once
// ZAZ::UI::PhoneCallRequest: one phone-call action of the family in PhoneCallActions.h: the command
// it sends and the Body that holds its fields and writes them. The packet carries the bound call id
// (0 for a body without one) and the body's value in the fixed part; the body's entries follow.
// Built, kept and scheduled as every PhoneCallAction.
#include "ZAZ/UI/Calls/PhoneCallAction.h"
#include "ZAZ/UI/Calls/PhoneCallCommand.h"

#include <utility>

namespace ZAZ::UI {

template <PhoneCallCommand C, class Body>
class PhoneCallRequest final : public PhoneCallAction, public Body {
public:
    static constexpr PhoneCallCommand kCommand = C;
    static constexpr const char* kName = Body::kName;

    template <class... Args>
    explicit PhoneCallRequest(Args&&... args) : PhoneCallAction(kName), Body(std::forward<Args>(args)...)
    {}

    void schedule(PhoneCall* call, NetClient* client) override
    {
        Body::scheduled(*call);
        PhoneCallAction::schedule(call, client);
    }

    Packet build() const override
    {
        Packet p = makePacket(C, Body::kCarriesCallId ? m_callId : 0, Body::value());
        Body::write(*p);
        return p;
    }
};

} // namespace ZAZ::UI
