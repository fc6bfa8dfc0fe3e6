/*
 * Turns history calls on the client into request packets and the replies into listener events.
 * Each ClientImpl operation draws a cookie, fills a packet and posts it to the network loop, where
 * a HistoryRequest is built around it and sent. Answers come back as stream packets, which go to
 * the client's deliver methods, and as a closing Ok or Error, which becomes a progress event. The
 * cookie returned to the caller travels with the request and its progress events, so a caller
 * matches answers to calls by it.
 */
#include "ZAZ/HistoryRequest.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/ShareHistory.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"

namespace ZAZ {

namespace {

constexpr uint32_t kExtraCapacity = 64;

using Packet = UCP::PKT::Ptr<UCP::PKT::HistoryRequest>;

// On the network loop: the channel of the owner (kind 5), the request, and its sending.
void startHistoryRequest(ClientImpl* client, uint32_t cookie, Packet packet, uint32_t chatType, uint64_t owner)
{
    // An owner of 0 means that the caller has already dealt with the channel. The account's own
    // user ID also leaves the packet's channel as it is; only another user needs the lookup.
    if (owner != 0 && owner != client->myUID()) {
        const uint32_t channel = client->channelOf(owner);
        if (channel == 0) {
            // A persona without channel: never sent on the main account's channel.
            auto* request = new HistoryRequest(client, packet.detach(), cookie, chatType);
            LOG_WRN("ZAZ::HistoryRequest[%p] no channel for user %llu, abort", static_cast<void*>(request),
                    static_cast<unsigned long long>(owner));
            // The request is never sent on this path, so the reference from new is dropped by hand
            // once abort() has ended it.
            request->abort();
            request->release();
            return;
        }
        packet->orChannel(channel);
    }
    // The channel must be in the packet by now: detach() gives the packet up to the request, and
    // the local pointer is not to be used afterwards.
    auto* request = new HistoryRequest(client, packet.detach(), cookie, chatType);
    LOG_DBG("ZAZ::HistoryRequest[%p] %u created for cookie %u", static_cast<void*>(request), request->requestId(),
            cookie);
    request->doSend();
}

uint32_t issue(ClientImpl* client, Packet packet, uint32_t cookie, uint32_t chatType, uint64_t owner)
{
    RefObj::Ptr<ClientImpl> core(client);
    // Capturing core holds a reference that keeps the client alive until the task has run. The
    // lambda is mutable because it moves the packet out of its own capture.
    client->loop().post([core, cookie, packet, chatType, owner]() mutable {
        startHistoryRequest(core.get(), cookie, std::move(packet), chatType, owner);
    });
    // The cookie goes back without waiting for the loop, so it says nothing about success; the
    // outcome arrives only through the listener.
    return cookie;
}

Packet make(HistoryRequest::Kind kind)
{
    // adopt() takes over the reference that new created instead of adding a second one.
    return Packet::adopt(new UCP::PKT::HistoryRequest(kind, kExtraCapacity));
}

} // namespace

// ---- ClientImpl operations ----

uint32_t ClientImpl::loadHistory(uint8_t channel, const UCP::ChatID& chatId, uint64_t fromStamp, uint32_t quantity,
                                 int direction)
{
    const uint32_t cookie = nextCookie();
    Packet p = make(HistoryRequest::Page);
    p->addChatID(UCP::Key::ChatId, chatId);
    p->addU64(UCP::Key::FromStamp, fromStamp);
    p->addU32(UCP::Key::Quantity, quantity);
    // Zero and negative directions build the same packet; only a positive one adds entry 41.
    if (direction > 0) p->addS32(41, 1);
    p->orChannel(channel);
    // With owner 0, startHistoryRequest keeps the channel set just above.
    return issue(this, std::move(p), cookie, 0, 0);
}

uint32_t ClientImpl::loadRecentChats(uint8_t channel, uint64_t fromStamp, uint32_t quantity, uint32_t chatType)
{
    const uint32_t cookie = nextCookie();
    Packet p = make(HistoryRequest::RecentChats);
    p->addU64(UCP::Key::FromStamp, fromStamp);
    p->addU32(UCP::Key::Quantity, quantity);
    // Type 0 sends no filter entry. The value is still passed to issue(), because the recent-chats
    // events hand it back to the listener.
    if (chatType != 0) p->addU32(60, chatType);
    p->orChannel(channel);
    return issue(this, std::move(p), cookie, chatType, 0);
}

uint32_t ClientImpl::syncHistory(uint8_t channel, uint64_t fromStamp, const UCP::ChatID& chatId)
{
    const uint32_t cookie = nextCookie();
    Packet p = make(HistoryRequest::Sync);
    // A zero chat ID is expressed by leaving the entry out, not by sending zeros.
    if (!chatId.isZero()) p->addChatID(UCP::Key::ChatId, chatId);
    p->addU64(UCP::Key::FromStamp, fromStamp);
    p->orChannel(channel);
    return issue(this, std::move(p), cookie, 0, 0);
}

uint32_t ClientImpl::requestFlushTime()
{
    const uint32_t cookie = nextCookie();
    return issue(this, make(HistoryRequest::FlushTime), cookie, 0, 0);
}

uint32_t ClientImpl::dropChat(const UserChatID& key, uint64_t value, bool flag)
{
    const uint32_t cookie = nextCookie();
    Packet p = make(HistoryRequest::DropChat);
    p->addChatID(UCP::Key::ChatId, key.chatId);
    p->addU64(UCP::Key::Position, value);
    if (flag) p->addU32(43, 1);
    // No channel is set here. key.user goes along as the owner, and startHistoryRequest looks up
    // that user's channel on the loop, or aborts if there is none.
    return issue(this, std::move(p), cookie, 0, key.user);
}

uint32_t ClientImpl::searchHistory(uint8_t channel, const UCP::ChatID& chatId, const std::string& text,
                                   const std::string& extension, const std::string& kindFilter, uint64_t fromStamp,
                                   uint32_t quantity)
{
    const uint32_t cookie = nextCookie();
    Packet p = make(HistoryRequest::Search);
    p->addChatID(UCP::Key::ChatId, chatId);
    p->addString(15, text);
    if (!extension.empty()) p->addString(59, extension);
    if (!kindFilter.empty()) p->addString(16, kindFilter);
    // Here a stamp of 0 means no entry, while loadHistory writes its stamp even when it is 0. The
    // search text is likewise written even when empty, unlike the two filters.
    if (fromStamp != 0) p->addU64(UCP::Key::FromStamp, fromStamp);
    p->addU32(UCP::Key::Quantity, quantity);
    p->orChannel(channel);
    return issue(this, std::move(p), cookie, 0, 0);
}

// ---- HistoryRequest ----

HistoryRequest::HistoryRequest(ClientImpl* client, UCP::PKT::HistoryRequest* packet, uint32_t cookie, uint32_t chatType)
    : BaseRequest("HistoryRequest", client, packet),
      m_cookie(cookie),
      m_chatType(chatType),
      m_historyLoad(packet->kind() == Sync)
{}

uint32_t HistoryRequest::kind() const
{
    // The kind is not kept in a field but read from the request packet at offset 16, so it needs
    // m_packet to be present.
    return m_packet->u8At(16);
}

void HistoryRequest::onSuccess(ProgressStatus* result)
{
    // A flush-time answer raises two events: this one with the time stamp, then the general
    // progress event below.
    if (kind() == FlushTime)
        m_client->listener().zazFlushTime(&result->timeStamp, static_cast<UCP::PKT::KVPacket*>(m_packet));
    m_client->listener().zazHistoryProgress(m_packet->channel(), m_cookie, kind(), result);
}

void HistoryRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    // Recent chats need their own reader because one Ok packet holds a whole list; the other kinds
    // keep the base handling.
    if (kind() == RecentChats)
        onRecentChats(packet);
    else
        BaseRequest::onOkPacket(packet);
}

// Reads a flat list in which a Group entry ends each chat and one more Group entry ends the list.
// For example, stamp, chat, Group, stamp, chat, Group, Group, tail gives two Item events, and the
// tail goes into the closing summary.
void HistoryRequest::onRecentChats(UCP::PKT::KVPacket* packet)
{
    const uint32_t channel = packet->channel();
    const uint64_t owner = m_client->uidForChannel(channel);
    Client::Listener& listener = m_client->listener();
    UCP::PKT::KVCursor c(*packet);
    while (c.hasEntry() && c.entryType() != UCP::PKT::KVPacket::Group) {
        ProgressStatus item;
        item.code = ProgressStatus::Item;
        for (; c.hasEntry() && c.entryType() != UCP::PKT::KVPacket::Group; c.next()) {
            switch (c.id()) {
            case UCP::Key::TimeStamp: item.timeStamp = c.getU64(); break;
            case UCP::Key::ChatId: {
                const UCP::ChatID id = c.getChatID();
                item.objectId = id;
                item.objectOwner = owner;
                // The kind is the top four bits of the ID's first half plus one: a first half
                // beginning with hex digit 2 gives 3.
                item.kind = static_cast<uint32_t>(id.first >> 60) + 1;
                break;
            }
            case 25: item.further[1] = c.getU32(); break;
            case 51: item.value = c.getU64(); break;
            default: LOG_PNC("ZAZ:: Unexpected key 0x%08X in recent chats response", c.key()); break;
            }
        }
        // Steps over the Group entry that ended this chat. It has to happen before the zero check,
        // since after a continue the outer loop would otherwise see that entry and take it for the
        // end of the list.
        if (c.hasEntry()) c.next();
        if (item.objectId.isZero()) {
            LOG_PNC("Skip ZERO chat ID in recent response");
            continue;
        }
        listener.zazRecentChatsProgress(channel, m_cookie, &item, m_chatType);
    }
    // The cursor is at the extra Group entry that closes the list, or at the end of the packet.
    if (c.hasEntry()) c.next();
    ProgressStatus summary;
    summary.code = ProgressStatus::Ok;
    summary.objectOwner = owner;
    readOkEntries(c, owner, summary);
    // Sent after the items, and also for an empty list; the code Ok instead of Item tells the
    // listener that no more follow.
    listener.zazRecentChatsProgress(channel, m_cookie, &summary, m_chatType);
}

void HistoryRequest::onError(ProgressStatus* result)
{
    // Failures use the same listener method as the answers of that kind, so a caller watches one
    // event for both.
    if (kind() == RecentChats)
        m_client->listener().zazRecentChatsProgress(m_packet->channel(), m_cookie, result, m_chatType);
    else
        m_client->listener().zazHistoryProgress(m_packet->channel(), m_cookie, kind(), result);
}

void HistoryRequest::onOtherPacket(UCP::PKT::BasePacket* packet)
{
    onStreamPacket(packet);
}

void HistoryRequest::onStreamPacket(UCP::PKT::BasePacket* packet)
{
    // Received packets are built by the factory of their type, so the type names the class.
    switch (packet->type()) {
    case UCP::PKT::RoomJoin::kType:
        // m_historyLoad is true only for Sync requests. The same deliver methods serve live
        // packets, for which processPacket passes false.
        m_client->deliverRoomJoin(static_cast<UCP::PKT::RoomJoin*>(packet), m_historyLoad);
        break;
    case UCP::PKT::RoomKick::kType:
        m_client->deliverRoomKick(static_cast<UCP::PKT::RoomKick*>(packet), m_historyLoad);
        break;
    case UCP::PKT::RoomLeave::kType:
        m_client->deliverRoomLeave(static_cast<UCP::PKT::RoomLeave*>(packet), m_historyLoad);
        break;
    case UCP::PKT::ChatMessage::kType:
        // The cookie ties the message to this request; live messages are delivered with cookie 0.
        m_client->deliverChatMessage(static_cast<UCP::PKT::ChatMessage*>(packet), m_cookie, m_historyLoad);
        break;
    case UCP::PKT::ShareHistory::kType:
        m_client->deliverShareHistory(static_cast<UCP::PKT::ShareHistory*>(packet), true, m_historyLoad);
        break;
    // An unknown type is logged and dropped without ending the request.
    default: LOG_PNC("ZAZ:: Unsuported packet %u as history response", packet->type()); break;
    }
}

} // namespace ZAZ
