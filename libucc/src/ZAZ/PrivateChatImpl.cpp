#include "ZAZ/PrivateChatImpl.h"

#include "Log/Log.h"
#include "UCP/MemberRecord.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/Key.h"

namespace ZAZ {

PrivateChatImpl::PrivateChatImpl(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex, ClientImpl* client)
    : BaseChatImpl(key, channelIndex, chatIndex, client)
{
    m_members[key.chatId.first] = Member();
    m_members[key.chatId.second] = Member();
}

void PrivateChatImpl::applyLaunch(const UCP::PKT::PChatLaunch& packet)
{
    std::lock_guard<std::mutex> guard(m_lock);
    UCP::PKT::KVCursor c(packet);
    while (c.hasEntry()) {
        switch (c.id()) {
        case UCP::Key::TimeStamp: m_chatValue = c.getU64(); break;
        case 30: readGuestListLocked(c, 1); continue;
        case 50: applyMembersLocked(c.getString(), UCP::MemberRecord::kShortSize, false); break;
        case 143: applyMembersLocked(c.getString(), UCP::MemberRecord::kLongSize, false); break;
        case 56: break;
        case 78: m_vip = c.getU64(); break;
        case 79: m_ott = (c.getU32() & 1) != 0; break;
        default: LOG_PNC("ZAZ:: skip KV entry 0x%08X in PChatLaunch", c.key()); break;
        }
        c.next();
    }
}

uint64_t PrivateChatImpl::vip() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_vip;
}

bool PrivateChatImpl::ott() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ott;
}

} // namespace ZAZ
