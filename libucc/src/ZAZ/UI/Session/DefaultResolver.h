#pragma once
// ZAZ::UI::DefaultResolver: the concrete resolver: protocol-backed user and chat infos and the
// batched resolve request. The network loop only.
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

class DefaultResolver : public Resolver {
public:
    explicit DefaultResolver(NetClient* netClient) : Resolver(netClient) {}

    ANetUserInfo* createUserInfo(uint64_t uid, const UserEntry* entry) override;
    AGuestInfo* createGuestInfo(AChatInfo* chat, uint64_t guestId) override;
    AChatInfo* createChatInfo(const ZAZ::UserChatID& chat) override;
    bool sendResolveRequest() override;
    void cancelResolveRequest() override { m_pendingId = 0; }
    bool updateUserInfo(uint64_t uid, const UserEntry& entry, bool logAsFault, bool force) override;

    uint32_t pendingId() const noexcept { return m_pendingId; }

private:
    uint32_t m_pendingId = 0;
};

} // namespace ZAZ::UI
