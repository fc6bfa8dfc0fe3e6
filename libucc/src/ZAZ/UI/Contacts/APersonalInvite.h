#pragma once
// ZAZ::UI::APersonalInvite: a pending invitation between two users with a lifetime; kept in the
// client's registry until a final status or the end of its lifetime. UI thread of the main client.
#include "RefObj.h"
#include "ZAZ/UI/Session/UITimer.h"

#include <cstdint>
#include <string>

namespace ZAZ {
struct PersonalInviteInfo;
}

namespace ZAZ::UI {

class NetClient;

class APersonalInvite : public RefObj {
public:
    using Ptr = RefObj::Ptr<APersonalInvite>;

    class Timer : public UITimer {
    public:
        Timer(NetClient* netClient, APersonalInvite* invite);
        bool onTimer() override;

    private:
        APersonalInvite* m_invite;
    };

    // With extraTime the timer waits two seconds more than the lifetime.
    APersonalInvite(NetClient* netClient, const ZAZ::PersonalInviteInfo& record, bool extraTime);
    ~APersonalInvite() override;

    void stopTimer();

    APersonalInvite* prev = nullptr;
    APersonalInvite* next = nullptr;

    const std::string& uuid() const noexcept { return m_uuid; }
    uint64_t peer() const noexcept { return m_peer; }
    bool isOutgoing() const noexcept { return m_outgoing; }
    const std::string& data() const noexcept { return m_data; }
    uint32_t lifetime() const noexcept { return m_lifetime; }
    uint32_t createdAt() const noexcept { return m_created; }
    bool hasTimer() const noexcept { return static_cast<bool>(m_timer); }

private:
    void onExpired();

    RefObj::Ptr<NetClient> m_netClient;
    bool m_extraTime;
    bool m_outgoing;
    std::string m_uuid;
    uint64_t m_peer;
    std::string m_data;
    uint32_t m_lifetime;
    uint32_t m_created;
    RefObj::Ptr<Timer> m_timer;
};

} // namespace ZAZ::UI
