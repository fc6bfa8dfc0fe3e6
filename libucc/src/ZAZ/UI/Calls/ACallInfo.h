#pragma once
// ZAZ::UI::ACallInfo: the conference call of a chat, built from the conference invitation the
// service sent into it. Keeps the own user's call state (callState) and the state last exchanged as
// message user data of the invitation's message (announcedState; JOINED is final until a new
// invitation message). The chat binds how user data is queued and which plug-in hears of changes.
// Counted; UI thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/ConfInvite.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace ZAZ::UI {

class AChat;
class NCPlugin;

class ACallInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<ACallInfo>;
    // Queues a message-user-data action on the chat for the message id with the JSON text.
    using MUDSender = std::function<void(AChat* chat, uint64_t messageId, const std::string& text)>;

    ACallInfo();
    // Takes a reference of the invitation.
    explicit ACallInfo(ZAZ::ConfInvite* invite);
    ~ACallInfo() override;

    // The invitation carries a call id.
    virtual bool isPlaced() const { return inviteCallId() != 0; }
    // Takes the new invitation of the same call; false when it is another call's.
    virtual bool update(ZAZ::ConfInvite* invite) = 0;
    // The call runs on the server (its invite carried a session number).
    virtual bool isActive() const { return m_active; }
    void setActive(bool on) noexcept { m_active = on; }

    // Sends the own call state as message user data.
    void updateUserCallState(AChat* chat);
    // A received message-user-data JSON text.
    void applyMUDText(AChat* chat, Utils::StrSlice text);
    // A received call-state value.
    void applyMUD(AChat* chat, uint32_t value);

    void setMUDSender(MUDSender sender) { m_sendMUD = std::move(sender); }
    void setPlugin(NCPlugin* plugin) noexcept { m_plugin = plugin; }

    // The invitation's fields the call info reads.
    ZAZ::ConfInvite* invite() const noexcept { return m_invite.get(); }
    const std::string& inviteName() const noexcept;
    const std::string& inviteJSON() const noexcept;
    uint64_t inviteId() const noexcept { return m_invite ? m_invite->confValueOne : 0; }
    uint64_t messageId() const noexcept { return m_invite ? m_invite->confValueTwo : 0; }
    uint64_t inviteCallId() const noexcept { return m_invite ? m_invite->value : 0; }

    static uint32_t liveCount() noexcept { return s_live.load(); }

    uint64_t callId = 0;
    std::string name;
    int32_t callState = 0;
    int32_t announcedState = 0;
    uint64_t messageStamp = 0;
    bool synced = false;

protected:
    void setInvite(ZAZ::ConfInvite* invite);

    RefObj::Ptr<ZAZ::ConfInvite> m_invite;
    bool m_active = false;

private:
    MUDSender m_sendMUD;
    NCPlugin* m_plugin = nullptr;
    static std::atomic<uint32_t> s_live;
};

} // namespace ZAZ::UI
