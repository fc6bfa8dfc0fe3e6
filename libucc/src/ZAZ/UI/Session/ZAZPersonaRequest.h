#pragma once
// ZAZ::UI::ZAZPersonaRequest: a request of one persona: sent on the persona's channel (refused with
// "Command aborted" while the persona has none) and answered on the UI side of the client that
// shows the persona.
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <functional>

namespace ZAZ::UI {

class BasePersona;

class ZAZPersonaRequest : public ZAZRequest {
public:
    using Handler = std::function<void(BasePersona&)>;

    ZAZPersonaRequest(const char* name, BasePersona* persona, UCP::PKT::BasePacket* packet);
    ~ZAZPersonaRequest() override;

    // Puts the persona's channel into the header's top byte; false without an active channel.
    bool canSend() override;
    // Runs handler with the persona on its client's UI thread while that client is there.
    void postToUI(Handler handler);

    BasePersona* persona() const noexcept { return m_persona.get(); }

private:
    RefObj::Ptr<BasePersona> m_persona;
};

} // namespace ZAZ::UI
