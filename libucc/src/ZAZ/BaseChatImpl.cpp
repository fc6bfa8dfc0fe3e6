#include "ZAZ/BaseChatImpl.h"

#include "Log/Log.h"
#include "UCP/MemberRecord.h"
#include "UCP/PKT/BasePacket.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/EventRecords.h"

namespace ZAZ {

std::atomic<int32_t> BaseChatImpl::liveCount{0};

BaseChatImpl::BaseChatImpl(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex, ClientImpl* client)
    : m_client(client), m_key(key), m_channelIndex(channelIndex), m_chatIndex(chatIndex)
{
    liveCount.fetch_add(1);
    LOG_MA1("ZAZ::BaseChatImpl[%p " ZAZ_CHAT_FMT "]::BaseChatImpl(%u, %u)", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(m_key), channelIndex, chatIndex);
}

BaseChatImpl::~BaseChatImpl()
{
    LOG_MA1("ZAZ::BaseChatImpl[%p " ZAZ_CHAT_FMT "]::~BaseChatImpl()", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_key));
    liveCount.fetch_sub(1);
}

void BaseChatImpl::applyGuestJoined(const GuestRecord& guest)
{
    std::lock_guard<std::mutex> guard(m_lock);
    UCP::GuestInfo info = guest.info;
    info.guestId = guest.guest;
    m_guests[guest.guest] = std::move(info);
}

void BaseChatImpl::applyGuestLeft(const GuestRecord& guest)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_guests.erase(guest.guest);
}

UCP::GuestInfo BaseChatImpl::findGuest(uint64_t guestId) const
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_guests.find(guestId);
        if (it != m_guests.end()) return it->second;
    }
    LOG_WRN("ZAZ:: BaseChatImpl[%p: " ZAZ_CHAT_FMT "] guest %llu not found", static_cast<const void*>(this),
            ZAZ_CHAT_ARGS(m_key), static_cast<unsigned long long>(guestId));
    return UCP::GuestInfo();
}

void BaseChatImpl::collectGuestIds(std::set<uint64_t>& ids) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [id, guest] : m_guests) ids.insert(id);
}

void BaseChatImpl::readGuestList(UCP::PKT::KVCursor& cursor)
{
    std::lock_guard<std::mutex> guard(m_lock);
    readGuestListLocked(cursor, isGroup() ? 2 : 1);
}

void BaseChatImpl::readGuestListLocked(UCP::PKT::KVCursor& cursor, uint32_t trailing)
{
    m_guests.clear();
    for (UCP::GuestInfo& g : UCP::GuestInfo::readList(cursor, trailing)) {
        if (g.guestId == 0) continue;
        const uint64_t id = g.guestId;
        m_guests[id] = std::move(g);
    }
}

void BaseChatImpl::applyMembersLocked(Utils::StrSlice bytes, uint32_t recordSize, bool addUnknown)
{
    const bool withThird = recordSize == UCP::MemberRecord::kLongSize;
    for (const UCP::MemberRecord& r : UCP::MemberRecord::readList(bytes, recordSize)) {
        auto it = m_members.find(r.userId);
        if (it == m_members.end()) {
            if (addUnknown) {
                m_members[r.userId] = Member{r.positionOne, r.positionTwo, withThird ? r.valueThree : 0};
            } else if (r.userId == 0) {
                LOG_DBG("ZAZ:: Skip member %llu in private chat " ZAZ_CHAT_FMT, 0ull, ZAZ_CHAT_ARGS(m_key));
            } else {
                LOG_PNC("ZAZ:: Member %llu not found in private chat " ZAZ_CHAT_FMT,
                        static_cast<unsigned long long>(r.userId), ZAZ_CHAT_ARGS(m_key));
            }
            continue;
        }
        Member& m = it->second;
        if (r.positionOne > m.positionOne || (r.positionOne == m.positionOne && r.positionTwo > m.positionTwo)) {
            m.positionOne = r.positionOne;
            m.positionTwo = r.positionTwo;
        }
        if (withThird && r.valueThree < m.third) m.third = r.valueThree;
    }
}

std::map<uint64_t, BaseChatImpl::Member> BaseChatImpl::members() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_members;
}

std::map<uint64_t, UCP::GuestInfo> BaseChatImpl::guests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_guests;
}

uint64_t BaseChatImpl::chatValue() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chatValue;
}

std::string BaseChatImpl::sessionAttr() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sessionAttr;
}

void BaseChatImpl::setSessionAttr(std::string text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sessionAttr = std::move(text);
}

void BaseChatImpl::stamp(UCP::PKT::BasePacket& packet) const
{
    packet.orChannel(m_channelIndex & 0xFF);
}

} // namespace ZAZ
