// The request operations of chats and rooms, and the two of the client core that start a room and
// store account user data: build the packet, wrap it in its request, send, return the cookie.
#include "ASIO/EventLoop.h"
#include "UCP/ConfInviteInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/ChatTransaction.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/ShareHistory.h"
#include "UCP/PKT/UserData.h"
#include "UCP/ChatMessageInfo.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ChatRequests.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/PhoneUID.h"

#include <algorithm>
#include <cstring>

namespace ZAZ {

namespace {

// The request type decides which listener call reports the outcome. The packet's reference passes
// to the request, and after send() the loop may finish and release the request at any time, so
// neither may be touched afterwards. The cookie is returned from the parameter, not read from the
// request.
template <class Request>
uint32_t sendWith(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
{
    auto* request = new Request(client, packet, cookie);
    request->send();
    return cookie;
}

} // namespace

// ---- chats ----

uint32_t BaseChatImpl::sendMessage(const ChatMessage& message)
{
    const uint32_t cookie = m_client->nextCookie();
    UCP::ChatMessageInfo info;
    message.toInfo(info);
    auto* p = new UCP::PKT::ChatMessage(m_key.chatId, chatIndex(), info);
    // Must come before sendWith, which gives the packet away.
    stamp(*p);
    return sendWith<ChatMessageRequest>(m_client.get(), p, cookie);
}

uint32_t BaseChatImpl::sendTransaction(uint64_t value, const ChatMessage& first, const ChatMessage& second, bool flag)
{
    const uint32_t cookie = m_client->nextCookie();
    UCP::ChatMessageInfo one, two;
    first.toInfo(one);
    // Set after toInfo, which writes the message's own time stamp into the same field. The second
    // message keeps its own.
    one.timestamp = value;
    second.toInfo(two);
    auto* p = new UCP::PKT::ChatTransaction(m_key.chatId, chatIndex(), one, two);
    if (flag) p->addFlags(UCP::PKT::ChatTransaction::kTransactionFlag);
    stamp(*p);
    return sendWith<ChatMessageRequest>(m_client.get(), p, cookie);
}

uint32_t BaseChatImpl::wipeMessage(uint64_t timeStamp)
{
    const uint32_t cookie = m_client->nextCookie();
    // No message record is built for a wipe: the packet gets the flag and the caller's time stamp
    // in place of texts.
    auto* p = new UCP::PKT::ChatMessage(m_key.chatId, chatIndex(), 0u);
    p->addFlags(UCP::PKT::ChatMessage::kWipe);
    p->setTimestamp(timeStamp);
    stamp(*p);
    return sendWith<ChatMessageRequest>(m_client.get(), p, cookie);
}

uint32_t BaseChatImpl::sendConfInvite(const ConfInvite& invite)
{
    const uint32_t cookie = m_client->nextCookie();
    UCP::ConfInviteInfo info;
    info.textOne = invite.textOne;
    info.textTwo = invite.textTwo;
    info.textThree = invite.textThree;
    info.textFour = invite.textFour;
    auto* p = new UCP::PKT::CnfInvite(m_key.chatId, chatIndex(), info.textLength() + 72);
    p->setConfValueOne(invite.confValueOne);
    // With the state mark the packet carries the flag and the conference value, and the four texts
    // are not written, although their length was counted in the size above.
    if (invite.stateMark)
        p->addFlags(UCP::PKT::CnfInvite::kStateMark);
    else
        info.write(*p);
    stamp(*p);
    return sendWith<ConfInviteRequest>(m_client.get(), p, cookie);
}

uint32_t BaseChatImpl::sendMessageUserData(uint64_t timeStamp, const std::string& text)
{
    const uint32_t cookie = m_client->nextCookie();
    auto* p = new UCP::PKT::MessageUserData(m_key.chatId, chatIndex(), text);
    p->setTimestamp(timeStamp);
    stamp(*p);
    // This request class also serves sendUserData; it tells the two apart by the packet type when
    // the outcome arrives.
    return sendWith<ListenerCallRequest>(m_client.get(), p, cookie);
}

// ---- rooms ----

uint32_t GroupChatImpl::join(uint64_t user)
{
    const uint32_t cookie = m_client->nextCookie();
    auto* p = new UCP::PKT::RoomJoin(m_key.chatId, chatIndex(), user, 0xFFFFFFFF);
    if (isPhoneUID(user)) p->setPhoneFlag(1);
    stamp(*p);
    return sendWith<JoinRequest>(m_client.get(), p, cookie);
}

uint32_t GroupChatImpl::kick(uint64_t user)
{
    const uint32_t cookie = m_client->nextCookie();
    auto* p = new UCP::PKT::RoomKick(m_key.chatId, chatIndex(), user, 0xFFFFFFFF);
    stamp(*p);
    return sendWith<KickRequest>(m_client.get(), p, cookie);
}

uint32_t GroupChatImpl::leave()
{
    const uint32_t cookie = m_client->nextCookie();
    auto* p = new UCP::PKT::RoomLeave(m_key.chatId, chatIndex());
    stamp(*p);
    return sendWith<LeaveRequest>(m_client.get(), p, cookie);
}

uint32_t GroupChatImpl::setSubject(const std::string& subject, const std::optional<std::string>& info)
{
    const uint32_t cookie = m_client->nextCookie();
    // Each text is counted with 8 more bytes for its entry: a subject of 5 bytes and an info of 10
    // need 13 + 18 = 31. An info that is present but empty still gets an entry; an absent one gets
    // none.
    uint32_t extra = static_cast<uint32_t>(subject.size()) + 8;
    if (info) extra += static_cast<uint32_t>(info->size()) + 8;
    // The smart pointer takes over the first reference, so the packet is freed even if the posted
    // function is destroyed without running.
    auto packet =
        UCP::PKT::Ptr<UCP::PKT::RoomUpdate>::adopt(new UCP::PKT::RoomUpdate(m_key.chatId, chatIndex(), extra));
    packet->addString(14, subject);
    if (info) packet->addString(64, *info);
    stamp(*packet);
    RefObj::Ptr<ClientImpl> core(m_client);
    // The lambda is mutable because detach() changes the captured pointer: it gives the packet's
    // reference to the request and leaves the pointer without it.
    m_client->loop().post([core, cookie, packet]() mutable {
        auto* request = new SetRoomSubjectRequest(core.get(), packet.detach(), cookie);
        request->doSend();
    });
    return cookie;
}

uint32_t GroupChatImpl::shareHistory(uint64_t user)
{
    const uint32_t cookie = m_client->nextCookie();
    auto* p = new UCP::PKT::ShareHistory(m_key.chatId, chatIndex(), user);
    stamp(*p);
    return sendWith<ShareHistoryRequest>(m_client.get(), p, cookie);
}

// ---- client core ----

uint32_t ClientImpl::startRoom(uint8_t channel, const RoomStartParams& params)
{
    const uint32_t cookie = nextCookie();
    std::vector<uint64_t> members = params.members;
    // std::unique removes only neighbouring duplicates, so the copy is sorted first: {7, 3, 7}
    // becomes {3, 7}. The caller's list stays as it was.
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    const uint32_t count = static_cast<uint32_t>(members.size());
    // The size must use the count after duplicates are gone. Two members and a room text of 10
    // bytes give 10 + 48 + 72 = 130.
    auto* p = new UCP::PKT::RoomLaunch(params.subject, static_cast<uint32_t>(params.roomText.size()) + 24 * count + 72);
    p->orChannel(channel);
    // The member records are written straight into the packet, and the pointer is no longer used
    // once further entries are added.
    uint8_t* records = p->reserveString(75, 24 * count);
    for (uint32_t i = 0; i < count; ++i) {
        // A record is three 64-bit words: the user id, 1 for a phone id or else 0, and a zero.
        // Member 2 starts at byte 48. memcpy is used because the place in the packet need not be
        // aligned for 64-bit access.
        const uint64_t fields[3] = {members[i], isPhoneUID(members[i]) ? 1u : 0u, 0};
        std::memcpy(records + 24 * i, fields, sizeof fields);
    }
    // privateChat orders the two ids, so it does not matter which user starts the room. Without a
    // peer the entry is left out.
    if (params.peer != 0) p->addChatID(38, ChatID::privateChat(params.peer, myUID()));
    if (params.typeOne != 0) {
        p->addU32(60, params.typeOne);
        // Sent only along with the first type: typeOne 0 and typeTwo 5 send neither.
        if (params.typeTwo != 0) p->addU32(61, params.typeTwo);
    }
    if (!params.roomText.empty()) p->addString(40, params.roomText);
    if (params.flags != 0) p->addU32(111, params.flags);
    return sendWith<StartRoomRequest>(this, p, cookie);
}

uint32_t ClientImpl::sendUserData(uint32_t referenceId, uint64_t value, const uint8_t* data, uint32_t count)
{
    const uint32_t cookie = nextCookie();
    // Null data forces the count to 0, so the packet never announces bytes that were not supplied.
    auto* p = new UCP::PKT::UserData(referenceId, value, data ? count : 0, data);
    return sendWith<ListenerCallRequest>(this, p, cookie);
}

} // namespace ZAZ
