/*
 * Carries the outcome of chat and room operations to the client's listener, each under the cookie
 * its caller was given. Success and failure of one operation mostly end in the same listener call,
 * and the code in the result tells them apart. Where the listener needs to know what the request
 * was about, the values are read back from the sent packet, which the request still holds.
 */
#include "ZAZ/ChatRequests.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/MessageUserData.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"

namespace ZAZ {

ChatRequest::ChatRequest(const char* name, ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : BaseRequest(name, client, packet), m_cookie(cookie)
{}

// Taken from the sent packet, so it is known even when no response came.
uint32_t ChatRequest::channel() const
{
    return m_packet->channel();
}

// ---- ChatMessageRequest ----

ChatMessageRequest::ChatMessageRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : ChatRequest("ChatMessageRequest", client, packet, cookie)
{}

// Reads the entries itself instead of using buildOkResult, because the message response is laid
// out differently in the result: the chat identifier goes into the further values, not into the
// object id.
void ChatMessageRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    ProgressStatus result;
    result.code = ProgressStatus::Ok;
    for (UCP::PKT::KVCursor c(*packet); c.hasEntry(); c.next()) {
        switch (c.id()) {
        // The object id is a single 64-bit number here: 42 becomes {42, 0}.
        case UCP::Key::ObjectId: result.objectId = UCP::ChatID{c.getU64(), 0}; break;
        case UCP::Key::TimeStamp: result.timeStamp = c.getU64(); break;
        case UCP::Key::ChatId: {
            const UCP::ChatID id = c.getChatID();
            result.further[1] = static_cast<uintptr_t>(id.first);
            result.further[2] = static_cast<uintptr_t>(id.second);
            break;
        }
        // An unknown entry is logged and skipped; the message still counts as accepted.
        default: LOG_PNC("ZAZ:: unsuported key entry 0x%08x in message OK response", c.key()); break;
        }
    }
    m_client->listener().zazChatMessageProgress(packet->channel(), m_cookie, &result);
}

void ChatMessageRequest::onError(ProgressStatus* result)
{
    m_client->listener().zazChatMessageProgress(channel(), m_cookie, result);
}

// ---- ConfInviteRequest ----

ConfInviteRequest::ConfInviteRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : ChatRequest("ConfInviteRequest", client, packet, cookie)
{}

// Adds the chat identifier of the sent invite to the result: the first word replaces value, the
// second goes into further[0]. Anything the response had put there is overwritten.
void ConfInviteRequest::onSuccess(ProgressStatus* result)
{
    const UCP::ChatID id = m_packet->chatIDAt(16);
    result->value = id.first;
    result->further[0] = static_cast<uintptr_t>(id.second);
    m_client->listener().zazConfInvProgress(channel(), m_cookie, result);
}

void ConfInviteRequest::onError(ProgressStatus* result)
{
    // A failed invite needs the same chat identifier, so the listener can tell which chat it was
    // meant for.
    onSuccess(result);
}

// ---- ListenerCallRequest ----

ListenerCallRequest::ListenerCallRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : ChatRequest("ListenerCallRequest", client, packet, cookie)
{}

void ListenerCallRequest::onSuccess(ProgressStatus* result)
{
    if (m_packet->type() == UCP::PKT::MessageUserData::kType) {
        m_client->listener().zazMessageUserDataProgress(channel(), m_cookie, result);
        return;
    }
    // Only the low 32 bits are replaced, with a word of the sent packet: value 0x500000009 and
    // word 7 give 0x500000007. The result is changed in place before the listener sees it.
    result->value = (result->value & ~uint64_t(0xFFFFFFFF)) | m_packet->u32At(20);
    m_client->listener().zazUserDataProgress(m_cookie, result);
}

// The error result takes the same path, including the choice by packet type and the change to
// value.
void ListenerCallRequest::onError(ProgressStatus* result)
{
    onSuccess(result);
}

// ---- room requests ----

RoomRequest::RoomRequest(const char* name, Event event, ClientImpl* client, UCP::PKT::BasePacket* packet,
                         uint32_t cookie)
    : ChatRequest(name, client, packet, cookie), m_event(event)
{}

void RoomRequest::report(ProgressStatus* result)
{
    Client::Listener& l = m_client->listener();
    const uint32_t ch = channel();
    // The event is fixed by the subclass constructor. There is no default case, so a new event
    // needs its own line here or its outcome reaches no listener call.
    switch (m_event) {
    case StartRoom: l.zazStartRoomProgress(ch, m_cookie, result); break;
    case Join: l.zazRoomJoinProgress(ch, m_cookie, result); break;
    case Kick: l.zazRoomKickProgress(ch, m_cookie, result); break;
    case Leave: l.zazRoomLeaveProgress(ch, m_cookie, result); break;
    case Subject: l.zazRoomSubjectProgress(ch, m_cookie, result); break;
    case ShareHistory: l.zazShareHistoryProgress(ch, m_cookie, result); break;
    }
}

void RoomRequest::onSuccess(ProgressStatus* result)
{
    report(result);
}

void RoomRequest::onError(ProgressStatus* result)
{
    report(result);
}

// Like the subclasses below, it fixes only the log name and the event. The constructor must keep
// these three parameters, because sendWith creates each request type through them.
StartRoomRequest::StartRoomRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : RoomRequest("StartRoomRequest", StartRoom, client, packet, cookie)
{}

JoinRequest::JoinRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : RoomRequest("JoinRequest", Join, client, packet, cookie)
{}

KickRequest::KickRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : RoomRequest("KickRequest", Kick, client, packet, cookie)
{}

LeaveRequest::LeaveRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : RoomRequest("LeaveRequest", Leave, client, packet, cookie)
{}

// Created on the network loop by setSubject rather than through sendWith, with the same
// parameters.
SetRoomSubjectRequest::SetRoomSubjectRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : RoomRequest("SetRoomSubjectRequest", Subject, client, packet, cookie)
{}

// Unlike the other room requests, a failure is completed with the room from the sent packet and
// the user of its channel, so the listener can find the chat whose change was refused. This also
// covers an aborted request.
void SetRoomSubjectRequest::onError(ProgressStatus* result)
{
    result->objectId = m_packet->chatIDAt(16);
    result->objectOwner = m_client->uidForChannel(channel());
    report(result);
}

ShareHistoryRequest::ShareHistoryRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie)
    : RoomRequest("ShareHistoryRequest", ShareHistory, client, packet, cookie)
{}

} // namespace ZAZ
