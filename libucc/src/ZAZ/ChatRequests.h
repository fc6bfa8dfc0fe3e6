#pragma once
// The requests with which a chat changes something: messages and transactions, wipes, conference
// invitations, user data, and the room requests (start, join, kick, leave, subject, share
// history). Each carries the cookie of its operation and reports one progress event.
// Thread: built anywhere; replies on the client's network loop.
#include "ZAZ/BaseRequest.h"

#include <cstdint>

namespace ZAZ {

// A request over a packet of any class.
class ChatRequest : public BaseRequest {
public:
    ChatRequest(const char* name, ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);

    uint32_t cookie() const noexcept { return m_cookie; }
    uint32_t channel() const;

protected:
    uint32_t m_cookie;
};

class ChatMessageRequest : public ChatRequest {
public:
    ChatMessageRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ProgressStatus* result) override;
};

class ConfInviteRequest : public ChatRequest {
public:
    ConfInviteRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
    void onSuccess(ProgressStatus* result) override;
    void onError(ProgressStatus* result) override;
};

class ListenerCallRequest : public ChatRequest {
public:
    ListenerCallRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
    void onSuccess(ProgressStatus* result) override;
    void onError(ProgressStatus* result) override;
};

// The room requests: the same result to one listener event on success and on error.
class RoomRequest : public ChatRequest {
public:
    enum Event { StartRoom, Join, Kick, Leave, Subject, ShareHistory };

    RoomRequest(const char* name, Event event, ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
    void onSuccess(ProgressStatus* result) override;
    void onError(ProgressStatus* result) override;

protected:
    void report(ProgressStatus* result);

    Event m_event;
};

class StartRoomRequest : public RoomRequest {
public:
    StartRoomRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
};

class JoinRequest : public RoomRequest {
public:
    JoinRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
};

class KickRequest : public RoomRequest {
public:
    KickRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
};

class LeaveRequest : public RoomRequest {
public:
    LeaveRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
};

class SetRoomSubjectRequest : public RoomRequest {
public:
    SetRoomSubjectRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
    // The result names the room.
    void onError(ProgressStatus* result) override;
};

class ShareHistoryRequest : public RoomRequest {
public:
    ShareHistoryRequest(ClientImpl* client, UCP::PKT::BasePacket* packet, uint32_t cookie);
};

} // namespace ZAZ
