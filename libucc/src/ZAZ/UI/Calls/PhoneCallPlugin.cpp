#include "ZAZ/UI/Calls/PhoneCallPlugin.h"

#include "Log/Log.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/PhoneCall.h"

#include <utility>

namespace ZAZ::UI {

PhoneCallInfo::Ptr PhoneCallPlugin::makeCallInfo(AChat* chat, ACallInfo* call)
{
    const ZAZ::ConfInvite& invite = *call->invite();
    const std::string address = std::string(PhoneCall::kChatPrefix) + chat->chatId().toString();
    std::string ownNumber, key;
    if (APersona* persona = chat->owner()) {
        if (AUser* me = persona->user()) ownNumber = me->info().phone;
        key = persona->channelToken();
    }
    PhoneCallInfo::Fields f;
    const uint32_t direction = invite.own ? PhoneCallInfo::Outgoing : PhoneCallInfo::Incoming;
    f.attributes = PhoneCallInfo::Fields::packAttributes(direction, 0, 0, 0, false);
    f.ownNumber = ownNumber;
    f.peerUid = invite.inviterId;
    f.peerNumber = address;
    f.peerName = chat->title();
    f.key = key;
    if (const auto* mrx = dynamic_cast<const MRXCallInfo*>(call)) {
        f.sbc = mrx->confSbc;
        f.did = mrx->confDid;
        f.ac = mrx->accessCode;
        f.pin = mrx->pin;
    }
    return PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(call->inviteId(), chat->chatId().user, f));
}

void PhoneCallPlugin::onChatCallStarted(AChat* chat, ACallInfo* call)
{
    if (!chat || !call || !call->invite()) {
        LOG_PNC("ZAZ::UI chat call report without invitation for chat %p", static_cast<void*>(chat));
        return;
    }
    const ZAZ::ConfInvite& invite = *call->invite();
    const bool ringing =
        !invite.own && call->callState == ZAZ::ConfInvite::Unknown && call->announcedState == ZAZ::ConfInvite::Unknown;
    const uint32_t status = ringing ? 2 : 3;
    const bool joined = call->callState == ZAZ::ConfInvite::Joined;
    const bool active = joined || invite.mark;
    PhoneCallInfo::Ptr record = makeCallInfo(chat, call);
    dispatch([record, status, joined, active](APhoneCallManager& m) {
        m.onChatCallInfo(record.get(), status, joined, active);
    });
}

void PhoneCallPlugin::onChatCallEnded(AChat* chat, ACallInfo* call)
{
    (void)chat;
    if (!call) return;
    const uint64_t inviteId = call->inviteId();
    dispatch([inviteId](APhoneCallManager& m) { m.onCallEnded(inviteId); });
}

void PhoneCallPlugin::onChatStartFailed(AChat* chat)
{
    const UserChatID chatId = chat->chatId();
    dispatch([chatId](APhoneCallManager& m) { m.onChatStartFailed(chatId); });
}

void PhoneCallPlugin::dispatch(Task task)
{
    if (!m_manager) return;
    if (m_manager->callsInPlace()) {
        task(*m_manager);
        return;
    }
    NetClient* client = m_manager->client();
    if (!client) return;
    APhoneCallManager::Ptr manager = m_manager;
    NetClient::Ptr net(client);
    client->postToIO([net, manager, task = std::move(task)] {
        if (!net->isAlive()) return;
        manager->post([manager, task] { task(*manager); });
    });
}

} // namespace ZAZ::UI
