#pragma once
// ZAZ::UI::PhoneCallAction: one request of a phone call to the service. Built and kept on the
// manager's thread, scheduled onto the client's network thread and sent there as one phone-call
// packet on the persona's channel. Never retried: a run that finds the session offline sends
// nothing. Counted.
#include "RefObj.h"
#include "UCP/PKT/PhoneCall.h"

#include <cstdint>

namespace ZAZ::UI {

class NetClient;
class PhoneCall;

class PhoneCallAction : public RefObj {
public:
    using Ptr = RefObj::Ptr<PhoneCallAction>;
    using Packet = UCP::PKT::Ptr<UCP::PKT::PhoneCall>;

    explicit PhoneCallAction(const char* name);
    ~PhoneCallAction() override;

    // Network thread: sends build() on the channel of the persona.
    virtual void run(NetClient* client);
    // Copies the call's ids and posts run() to the client's network thread, where it runs only
    // while the client has its UI side and its session is online.
    virtual void schedule(PhoneCall* call, NetClient* client);
    // The request packet, channel not yet set.
    virtual Packet build() const = 0;

    // A PC_HUNGUP for a call id that this client does not show; no channel, online not checked.
    static void sendPhoneCallClose(NetClient* client, uint64_t callId);
    // A request packet with the command, call id and value; entries follow.
    static Packet makePacket(uint16_t command, uint64_t callId, uint64_t value = 0);

    // The ids the request is sent for (schedule takes them from the call's record).
    void bind(uint64_t callId, uint64_t personaId) noexcept
    {
        m_callId = callId;
        m_personaId = personaId;
    }
    const char* name() const noexcept { return m_name; }
    uint64_t callId() const noexcept { return m_callId; }
    uint64_t personaId() const noexcept { return m_personaId; }

protected:
    const char* const m_name;
    uint64_t m_callId = 0;
    uint64_t m_personaId = 0;
};

} // namespace ZAZ::UI
