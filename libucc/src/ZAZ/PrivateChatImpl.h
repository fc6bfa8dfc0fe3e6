#pragma once
// ZAZ::PrivateChatImpl: the session's object for a private chat. Its members are always exactly
// the two users of the chat identifier. Thread: as BaseChatImpl.
#include "ZAZ/BaseChatImpl.h"

namespace UCP::PKT {
class PChatLaunch;
}

namespace ZAZ {

class PrivateChatImpl : public BaseChatImpl {
public:
    PrivateChatImpl(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex, ClientImpl* client);

    // Reads the launch reply: value, guests, member positions, ViP number and ott flag.
    void applyLaunch(const UCP::PKT::PChatLaunch& packet);

    uint64_t vip() const;
    bool ott() const;

private:
    uint64_t m_vip = 0;
    bool m_ott = false;
};

} // namespace ZAZ
