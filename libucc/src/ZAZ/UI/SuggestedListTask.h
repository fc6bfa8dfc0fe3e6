#pragma once
// ZAZ::UI::SuggestedListTask: the persona task made from a pushed suggested-contacts packet. This
// base keeps the packet; reading and applying it are filled in by the contacts stage.
#include "UCP/PKT/BasePacket.h"
#include "ZAZ/UI/PersonaTask.h"

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class SuggestedListTask : public PersonaTask {
public:
    SuggestedListTask() noexcept : PersonaTask("SuggestedList", false) {}

    // Keeps a reference of the packet.
    virtual void readPacket(UCP::PKT::KVPacket* packet);
    void ui_exec4Persona(BasePersona& persona) override { (void)persona; }
    std::string taskName() const override { return "SuggestedList"; }

protected:
    UCP::PKT::Ptr<UCP::PKT::BasePacket> m_packet;
};

} // namespace ZAZ::UI
