// Answers to the session's requests through the requests' own answer handlers: the login, the
// loads of a private chat and of a room, the room requests (start, join, kick, leave, subject,
// shared history) and the chat requests (message, conference invite, listener call), each built
// with the packet its operation sends, into the session of FuzzSession.h whose chats the requests
// name. The first byte picks the request, the second its channel (bit 0); then one or more
// answers separated by "#PK#", each a type byte (1 Ok, 2 Error, 12 a private chat's launch
// answer, any other), the four-byte flags word and the body, up to the answer marked final.
// Exceptions are the expected refusals.
#include "FuzzLog.h"
#include "FuzzSession.h"
#include "Exception.h"
#include "UCP/BaseProtocol.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/ShareHistory.h"
#include "ZAZ/BaseRequest.h"
#include "ZAZ/ChatLoadRequest.h"
#include "ZAZ/ChatRequests.h"
#include "ZAZ/LoginRequest.h"
#include "ZAZ/PacketProcessors.h"

#include <cstdint>
#include <cstring>

namespace {

using FuzzSupport::kChats;
using FuzzSupport::kPeer;
using FuzzSupport::Session;
using namespace UCP::PKT;

constexpr uint32_t kRequestKinds = 12;

// The request of the kind, on the channel, as its operation builds it.
ZAZ::BaseRequest* request(ZAZ::ClientImpl* client, uint32_t kind, uint8_t channel)
{
    const ZAZ::ChatID room = kChats[1];
    BasePacket* p = nullptr;
    ZAZ::BaseRequest* r = nullptr;
    switch (kind) {
    case 0: {
        ZAZ::LoginRequest::Record record;
        record.login = "fuzz";
        record.version = "1";
        return new ZAZ::LoginRequest(client, record);
    }
    case 1: {
        auto* launch = new PChatLaunch(kPeer, 0xFFFFFFFF);
        launch->orChannel(channel);
        return new ZAZ::ChatLoadRequest(client, launch, 1);
    }
    case 2: {
        auto* launch = new RoomLaunch(room);
        launch->orChannel(channel);
        return new ZAZ::ChatLoadRequest(client, launch, 1);
    }
    case 3:
        p = new RoomLaunch(Utils::StrSlice("subject"), 72);
        r = new ZAZ::StartRoomRequest(client, p, 1);
        break;
    case 4:
        p = new RoomJoin(room, 2, 2000, 0xFFFFFFFF);
        r = new ZAZ::JoinRequest(client, p, 1);
        break;
    case 5:
        p = new RoomKick(room, 2, kPeer, 0xFFFFFFFF);
        r = new ZAZ::KickRequest(client, p, 1);
        break;
    case 6:
        p = new RoomLeave(kChats[2], 3);
        r = new ZAZ::LeaveRequest(client, p, 1);
        break;
    case 7: {
        auto* update = new RoomUpdate(room, 2, 16);
        update->addString(14, "subject");
        p = update;
        r = new ZAZ::SetRoomSubjectRequest(client, p, 1);
        break;
    }
    case 8:
        p = new ShareHistory(room, 2, kPeer);
        r = new ZAZ::ShareHistoryRequest(client, p, 1);
        break;
    case 9: {
        UCP::ChatMessageInfo info;
        info.text = "hello";
        p = new ChatMessage(kChats[0], 1, info);
        r = new ZAZ::ChatMessageRequest(client, p, 1);
        break;
    }
    case 10:
        p = new CnfInvite(room, 2, 72);
        r = new ZAZ::ConfInviteRequest(client, p, 1);
        break;
    default:
        p = new MessageUserData(kChats[0], 1, Utils::StrSlice("x"));
        r = new ZAZ::ListenerCallRequest(client, p, 1);
        break;
    }
    p->orChannel(channel);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 2 || size > 0x20000) return 0;
    FuzzSupport::registerChatPackets();
    Session s;
    ZAZ::BaseRequest* r = request(s.client.get(), data[0] % kRequestKinds, data[1] & 1);
    bool done = false;
    FuzzSupport::forEachPacket(data + 2, size - 2, [&](const uint8_t* p, size_t n) {
        if (done || n < 5) return;
        uint32_t flags;
        std::memcpy(&flags, p + 1, 4);
        BasePacket* answer = FuzzSupport::packetOf(p[0] & 0x3F, flags, p + 5, n - 5);
        if (!answer) return;
        try {
            done = r->onResponse(answer);
        } catch (const Exception&) {
            done = true;
        }
        answer->release();
        s.loop.poll(true);
    });
    r->release();
    return 0;
}
