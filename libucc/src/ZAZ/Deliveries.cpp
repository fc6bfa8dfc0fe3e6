// The deliveries shared by the packet processors and the history requests: chat messages, room
// membership, roster items and shared histories. Thread: the client's network loop.
#include "Log/Log.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RosterItems.h"
#include "UCP/PKT/ShareHistory.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/RosterContactInfo.h"

namespace ZAZ {

namespace {

// Fills the part that joins, kicks and leaves share; the caller adds version, member and actor.
// The key pairs the chat id at packet offset 16 with the user id the client has on that channel,
// so the same chat seen from two channels with different users gives two keys.
MembershipRecord membership(ClientImpl& client, const UCP::PKT::BasePacket& p, bool historyLoad)
{
    MembershipRecord m;
    m.chat = UserChatID(p.chatIDAt(16), client.uidForChannel(p.channel()));
    m.history = p.hasFlag(UCP::PKT::BasePacket::History) ? 1 : 0;
    m.historyLoad = historyLoad ? 1 : 0;
    return m;
}

} // namespace

void ClientImpl::deliverChatMessage(UCP::PKT::ChatMessage* packet, uint32_t cookie, bool historyLoad)
{
    UCP::ChatMessageInfo info;
    info.read(*packet);
    auto message = makeRef<ChatMessage>();
    message->read(*packet, info, uidForChannel(packet->channel()), cookie, historyLoad);
    m_listener->zazChatMessage(packet->channel(), message);
}

void ClientImpl::deliverRoomJoin(UCP::PKT::RoomJoin* packet, bool historyLoad)
{
    MembershipRecord m = membership(*this, *packet, historyLoad);
    m.timeStamp = packet->roomVersion();
    m.member = packet->memberId();
    m.actor = packet->actor();
    m.extraValue = packet->replacedId();
    m.extraNumber = packet->reason();
    // Only live events touch the room, because history describes changes that are already past.
    // The room is updated before the listener is told, so a listener that looks at it sees the new
    // state. The result of applyJoin() is not used: the listener is called even when the room is
    // unknown or refuses an old version.
    if (!m.history)
        if (auto chat = m_chatManager->findGroupChat(m.chat)) chat->applyJoin(m.timeStamp, m.member, m.extraValue);
    m_listener->zazRoomJoined(packet->channel(), &m);
}

void ClientImpl::deliverRoomKick(UCP::PKT::RoomKick* packet, bool historyLoad)
{
    MembershipRecord m = membership(*this, *packet, historyLoad);
    m.timeStamp = packet->roomVersion();
    m.member = packet->memberId();
    m.actor = packet->actor();
    if (!m.history)
        if (auto chat = m_chatManager->findGroupChat(m.chat)) chat->applyRemove(m.timeStamp, m.member);
    m_listener->zazRoomKick(packet->channel(), &m);
}

// Works like a kick in which the member acts on itself, and is reported through the same listener
// call. If the live leave is accepted and concerns the session's own user, the room has been
// dropped from the manager before the listener hears of it.
void ClientImpl::deliverRoomLeave(UCP::PKT::RoomLeave* packet, bool historyLoad)
{
    MembershipRecord m = membership(*this, *packet, historyLoad);
    m.timeStamp = packet->roomVersion();
    m.member = packet->memberId();
    m.actor = m.member;
    if (!m.history)
        if (auto chat = m_chatManager->findGroupChat(m.chat)) chat->applyRemove(m.timeStamp, m.member);
    m_listener->zazRoomKick(packet->channel(), &m);
}

void ClientImpl::deliverShareHistory(UCP::PKT::ShareHistory* packet, bool history, bool historyLoad)
{
    m_listener->zazOnShareHisotry(packet->channel(), packet, history, historyLoad);
}

// Reads a flat run of entries in which a group id (entry 76) applies to the contacts after it
// until another one appears. For example, 76 with value 5, a Group entry, then two contacts gives
// both contacts groupId 5. The removed flag belongs to the packet, so one packet holds either
// removals or additions, not both.
void ClientImpl::loadRosterItems(UCP::PKT::RosterItems* packet, bool sync)
{
    using UCP::PKT::KVCursor;
    const uint32_t channel = packet->channel();
    const bool removed = packet->hasFlag(0x4);
    uint64_t group = 0;
    KVCursor c(*packet);
    while (c.hasEntry()) {
        if (c.id() == 76) {
            group = c.getU64();
            LOG_EVT("ZAZ:: Load roster items for group %llu ...", static_cast<unsigned long long>(group));
            c.next();
            // A Group entry directly after the id means that the group has no information of its
            // own, so the listener is not asked and only that entry is skipped. When the listener
            // is asked and returns true, it must have moved the cursor past the group's entries;
            // reading resumes wherever it left the cursor.
            if (!c.hasEntry() || c.entryType() == UCP::PKT::KVPacket::Group) {
                if (c.hasEntry()) c.next();
            } else if (!m_listener->zazRosterGroup(channel, group, c)) {
                // Declined: the group's information runs up to and including the next type-0 entry.
                while (c.hasEntry()) {
                    const bool end = c.entryType() == UCP::PKT::KVPacket::Group;
                    c.next();
                    if (end) break;
                }
            }
            continue;
        }
        auto contact = makeRef<RosterContactInfo>();
        contact->groupId = group;
        contact->readContactInfo(c);
        // Steps over the entry at which reading the contact stopped. This must come before the
        // zero id check, since its continue would otherwise leave the cursor on that entry.
        if (c.hasEntry()) c.next();
        if (contact->userId == 0) {
            LOG_PNC("Receive ContactInfo with zero UID");
            continue;
        }
        if (removed)
            m_listener->zazRosterItemRemoved(channel, contact);
        else
            m_listener->zazRosterItem(channel, contact, sync);
    }
}

} // namespace ZAZ
