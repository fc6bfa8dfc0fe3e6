/*
 * Carries one queued contact change to the service and back. The base start() asks makePacket()
 * for a command, wraps it in a request that also gets the action, and sends it; the answer comes
 * back through onReply() or onRefused(), and in the base both end in onDone(), which has the
 * contact run its next action. Cancelling clears the contact and list links, so a late completion
 * finds no contact and stops there. A client given to the constructor is referenced until the
 * destructor.
 */
#include "ZAZ/UI/Contacts/AContactAction.h"

#include "Log/Log.h"
#include "UCP/PKT/ContactCmd.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Contacts/CntActionRequest.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

using LogValues::ull;

namespace {
constexpr uint32_t kActionLogBit = 0x20000;

} // namespace

AContactAction::AContactAction(const char* name, AContact* contact, AContactsList* list, NetClient* client,
                               uint32_t channel)
    : name(name), m_contact(contact), m_list(list), m_client(client), m_channel(channel)
{
    if (m_client) m_client->addRef();
    TK_LOG(kActionLogBit, "ZAZ::UI::%s[%p]::AContactAction(%p:%llu)", name, static_cast<void*>(this),
           static_cast<void*>(contact), ull(contact ? contact->abInfo.id : 0));
}

AContactAction::~AContactAction()
{
    TK_LOG(kActionLogBit, "ZAZ::UI::%s[%p]::~AContactAction()", name, static_cast<void*>(this));
    if (m_client) m_client->release();
}

// The base has no command, and null makes start() return without sending; an action that talks to
// the service overrides this.
UCP::PKT::KVPacket* AContactAction::makePacket(uint32_t) const
{
    return nullptr;
}

UCP::PKT::KVPacket* AContactAction::command(uint16_t code, uint64_t id, uint32_t personaChannel, uint32_t room)
{
    auto* packet = new UCP::PKT::ContactCmd(code, id, room);
    // The channel has one byte to go into, so a value such as 0x100 is left out and the packet
    // goes without a channel.
    if (personaChannel <= 0xFF) packet->orChannel(personaChannel);
    return packet;
}

void AContactAction::start()
{
    if (!m_client || !m_contact) return;
    UCP::PKT::KVPacket* packet = makePacket(personaChannel());
    if (!packet) return;
    makeRequest(packet)->send();
}

CntActionRequest* AContactAction::makeRequest(UCP::PKT::KVPacket* packet)
{
    return new CntActionRequest(requestName(), m_client, packet, this);
}

void AContactAction::cancel()
{
    TK_LOG(kActionLogBit, "ZAZ::UI::%s[%p] cancel action", name, static_cast<void*>(this));
    m_contact = nullptr;
    m_list = nullptr;
}

uint32_t AContactAction::personaChannel() const
{
    if (!m_contact || !m_client) return 0;
    BasePersona* persona = m_client->findPersona(m_channel, m_contact->ownerUid);
    return persona && persona->hasChannel() ? static_cast<uint32_t>(persona->channel()) : 0;
}

bool AContactAction::clientReady() const
{
    // An action made without a client counts as ready, so its completion passes true to
    // runNextAction().
    return !m_client || m_client->isReady(m_channel);
}

void AContactAction::onDone()
{
    if (m_client && !m_client->hasClient(m_channel)) return;
    if (!m_contact) {
        LOG_WRN("ZAZ::UI::%s[%p] done but already canceled", name, static_cast<void*>(this));
        return;
    }
    LOG_DBG("ZAZ::UI::AContact[%p] %llu action %s[%p] completed", static_cast<void*>(m_contact),
            ull(m_contact->abInfo.id), name, static_cast<void*>(this));
    // Keeps the contact alive through runNextAction() and the list callback below.
    AContact::Ptr contact(m_contact);
    AContactsList* list = m_list;
    // True when this action is the whole queue: it is first and nothing follows it.
    const bool last = contact->firstAction() == this && next == nullptr;
    const bool withoutClient = !m_client;
    // Running the next action releases this one, often its last reference: no member is read after.
    contact->runNextAction(this, clientReady());
    // Without a client the contact cannot find its list to report the emptied queue.
    if (last && withoutClient && list) list->onContactChanged(contact.get());
}

void AContactAction::onRefused()
{
    // The resync comes first because onDone() may drop the last reference to this action and, with
    // it, the list link.
    resyncAfterRefusal();
    onDone();
}

void AContactAction::resyncAfterRefusal()
{
    if (m_client && !m_client->hasClient(m_channel)) return;
    LOG_FLT("ZAZ::UI %s for contact %llu refused by the service, resync contacts", name,
            ull(m_contact ? m_contact->abInfo.id : 0));
    // After cancel() both links are null, so a refusal is logged with contact id 0 and no resync
    // is asked for.
    if (m_contact && m_list) m_list->resyncAll();
}

} // namespace ZAZ::UI
