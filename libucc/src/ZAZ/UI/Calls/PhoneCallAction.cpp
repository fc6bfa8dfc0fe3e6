/*
 * Carries a request from the manager's thread to the network thread: schedule() binds the ids and
 * posts, run() builds the packet there and sendOn() passes it to the session. The call itself is
 * not read after schedule().
 */
#include "ZAZ/UI/Calls/PhoneCallAction.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/PhoneCall.h"
#include "ZAZ/UI/Calls/NetPCM.h"

namespace ZAZ::UI {

namespace {

// Room for the usual entries; the packet grows when it needs more.
constexpr uint32_t kEntryRoom = 96;

void sendOn(NetClient* client, PhoneCallAction::Packet packet, uint64_t user)
{
    ZAZ::Client* session = client->session();
    // Without a session the packet is dropped, and its pointer frees it.
    if (!session || !session->impl()) return;
    session->impl()->sendRequest(packet.detach(), user);
}

} // namespace

// The name is kept as a pointer, so it must outlive the action, as a string literal does.
PhoneCallAction::PhoneCallAction(const char* name) : m_name(name)
{
    LOG_MA1("ZAZ::UI::%s[%p]::PhoneCallAction()", m_name, static_cast<void*>(this));
}

PhoneCallAction::~PhoneCallAction()
{
    LOG_MA1("ZAZ::UI::%s[%p]::~PhoneCallAction()", m_name, static_cast<void*>(this));
}

PhoneCallAction::Packet PhoneCallAction::makePacket(uint16_t command, uint64_t callId, uint64_t value)
{
    Packet p = Packet::adopt(new UCP::PKT::PhoneCall(callId, command, kEntryRoom));
    p->setU64At(32, value);
    return p;
}

void PhoneCallAction::run(NetClient* client)
{
    sendOn(client, build(), m_personaId);
}

void PhoneCallAction::schedule(PhoneCall* call, NetClient* client)
{
    // Bound now because a kept action may be older than the call's id.
    bind(call->info()->callId, call->info()->personaId);
    LOG_EVT("ZAZ::UI run action %s[%p] on call #%u %016llX", m_name, static_cast<void*>(this), call->number(),
            static_cast<unsigned long long>(m_callId));
    if (!client) return;
    Ptr self(this);
    NetClient::Ptr net(client);
    // Checked inside the posted step, since the client may go offline before it runs.
    client->postToIO([self, net] {
        if (net->isAlive() && net->ready()) self->run(net.get());
    });
}

void PhoneCallAction::sendPhoneCallClose(NetClient* client, uint64_t callId)
{
    if (!client) return;
    NetClient::Ptr net(client);
    client->postToIO([net, callId] {
        if (net->isAlive()) sendOn(net.get(), makePacket(PC_HUNGUP, callId), 0);
    });
}

} // namespace ZAZ::UI
