/*
 * Keeps a room's members, texts and version in step with the packets that change it. A launch
 * loads the packet's entries, while joins, removals and updates change parts of the room. Each
 * change takes the lock, compares versions, and stores the new version together with the data, so
 * a reader never sees half a change. Late or repeated packets are refused with false. Removing the
 * session's own user also makes the manager let go of the room, after the lock is released.
 */
#include "ZAZ/GroupChatImpl.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "UCP/MemberRecord.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/RoomLaunch.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/LogValues.h"
#include "UCP/Key.h"

namespace ZAZ {

using LogValues::ull;

GroupChatImpl::GroupChatImpl(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex, ClientImpl* client)
    : BaseChatImpl(key, channelIndex, chatIndex, client)
{}

bool GroupChatImpl::applyLaunch(const UCP::PKT::RoomLaunch& packet)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t version = packet.roomVersion();
    // A room with version 0 has had no versioned change yet and accepts any launch. After that an
    // equal version is refused as well: with 7 stored, 7 is skipped and 8 is applied.
    if (m_version != 0 && m_version >= version) {
        LOG_WRN("ZAZ:: skip RoomLaunch packet for room " ZAZ_CHAT_FMT ", version %llu > %llu", ZAZ_CHAT_ARGS(m_key),
                ull(m_version), ull(version));
        return false;
    }
    m_version = version;
    UCP::PKT::KVCursor c(packet);
    while (c.hasEntry()) {
        switch (c.id()) {
        case 3: c.copyString(m_subject); break;
        case UCP::Key::TimeStamp: m_chatValue = c.getU64(); break;
        // Uses continue to bypass the next() below, so readGuestListLocked() must itself leave the
        // cursor on the entry after the list; a second step would lose an entry.
        case 30: readGuestListLocked(c, 2); continue;
        case 40: c.copyString(m_roomText); break;
        case 50: applyMembersLocked(c.getString(), UCP::MemberRecord::kShortSize, true); break;
        case 64: c.copyString(m_roomInfo); break;
        case 143: applyMembersLocked(c.getString(), UCP::MemberRecord::kLongSize, true); break;
        default: LOG_PNC("ZAZ:: Ignore KV Entry 0x%08X in RoomLaunch packet", c.key()); break;
        }
        c.next();
    }
    LOG_DBG("Room " ZAZ_CHAT_FMT " updated to version %llu", ZAZ_CHAT_ARGS(m_key), ull(m_version));
    return true;
}

bool GroupChatImpl::applyJoin(uint64_t version, uint64_t joined, uint64_t replaced)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Has no exception for a stored 0, unlike a launch: a join with version 0 is always refused.
    if (m_version >= version) {
        LOG_PNC("ZAZ:: skip RoomJoin for room " ZAZ_CHAT_FMT ", version %llu > %llu", ZAZ_CHAT_ARGS(m_key),
                ull(m_version), ull(version));
        return false;
    }
    // Removal comes before the presence check, so if both ids are the same the member is entered
    // again with the new version. A replaced member that is not found is only logged, and the join
    // still goes on.
    if (replaced != 0 && m_members.erase(replaced) == 0)
        LOG_PNC("ZAZ:: old member %llu not found in room " ZAZ_CHAT_FMT, ull(replaced), ZAZ_CHAT_ARGS(m_key));
    // An existing entry keeps its old values, but the room version still advances, so the same
    // join is refused if it comes again.
    if (m_members.count(joined))
        LOG_PNC("ZAZ:: member %llu already present in room " ZAZ_CHAT_FMT, ull(joined), ZAZ_CHAT_ARGS(m_key));
    else
        m_members[joined] = Member{0, 0, version};
    m_version = version;
    return true;
}

bool GroupChatImpl::applyRemove(uint64_t version, uint64_t removed)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_version >= version) {
            LOG_PNC("ZAZ:: skip RoomKick/Leave for room " ZAZ_CHAT_FMT ", version %llu > %llu", ZAZ_CHAT_ARGS(m_key),
                    ull(m_version), ull(version));
            return false;
        }
        // An unknown member does not stop the change: the version advances, and the check for the
        // own user below still runs.
        if (m_members.erase(removed) == 0)
            LOG_PNC("ZAZ:: member %llu not found in room " ZAZ_CHAT_FMT, ull(removed), ZAZ_CHAT_ARGS(m_key));
        m_version = version;
    }
    // Done after the guard's block has ended, because m_lock is not recursive and the manager
    // could not call version() or subject() on this room while it was held.
    if (m_client && removed == m_client->myUID()) {
        // A posted task holds the room, so it outlives the manager dropping its reference and the
        // processor call, and goes on the network loop afterwards.
        RefObj::Ptr<GroupChatImpl> keep(this);
        m_client->loop().post([keep] {});
        m_client->chatManager().onLeaveFromGroupChat(this);
    }
    return true;
}

// Replaces both texts together; an empty argument clears the stored text and does not mean
// "unchanged".
bool GroupChatImpl::applyUpdate(uint64_t version, const std::string& subject, const std::string& info)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_version >= version) {
        LOG_WRN("ZAZ:: skip UpdateRoom packet for room " ZAZ_CHAT_FMT ", version %llu > %llu", ZAZ_CHAT_ARGS(m_key),
                ull(m_version), ull(version));
        return false;
    }
    m_version = version;
    m_subject = subject;
    m_roomInfo = info;
    return true;
}

// Returns a copy made under the lock, as do the text getters below; a reference could be read
// while a packet changes the string. Two getter calls in a row may see different versions.
std::string GroupChatImpl::subject() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_subject;
}

std::string GroupChatImpl::roomText() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_roomText;
}

std::string GroupChatImpl::roomInfo() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_roomInfo;
}

uint64_t GroupChatImpl::version() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_version;
}

} // namespace ZAZ
