/*
 * Sends the add command, picks the new id out of the reply and stores it in the contact. readReply
 * only keeps the id in m_newId; onReply then changes the contact and the list.
 */
#include "ZAZ/UI/Contacts/CntAddAction.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/LogValues.h"

namespace ZAZ::UI {

using LogValues::ull;

CntAddAction::CntAddAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel, bool byUser)
    : AContactAction("CntAddAction", contact, list, client, channel), m_byUser(byUser)
{
    // Stays set until completedWithId clears it, so a refusal leaves it on.
    contact->setFlag(AContact::AddedByAction, true);
}

// Absorbs another add and takes nothing over from it; other kinds of action are left alone.
bool CntAddAction::consume(AContactAction* other)
{
    return dynamic_cast<CntAddAction*>(other) != nullptr;
}

UCP::PKT::KVPacket* CntAddAction::makePacket(uint32_t personaChannel) const
{
    if (!m_contact) return nullptr;
    UCP::PKT::KVPacket* packet = command(kCommand, 0, personaChannel, 512);
    if (m_byUser)
        packet->addU64(ContactInfo::KeyUserId, m_contact->userId());
    else
        m_contact->activeRecord().write(*packet);
    return packet;
}

void CntAddAction::readReply(const UCP::PKT::KVPacket& packet)
{
    // Reset first, so a reply without the key yields 0 and not an earlier id. If the key repeats,
    // the last value counts.
    m_newId = 0;
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling())
        if (c.key() == UCP::PKT::KVPacket::makeKey(kKeyNewId, UCP::PKT::KVPacket::U64)) m_newId = c.getU64();
}

void CntAddAction::onReply()
{
    completedWithId(m_newId);
    onDone();
}

void CntAddAction::onRefused()
{
    LOG_PNC("ZAZ::UI add contact failed");
}

void CntAddAction::completedWithId(uint64_t id)
{
    if (!m_contact) return;
    LOG_DBG("ZAZ::UI::AContact[%p] %llu action %s[%p] completed, contact id %llu", static_cast<void*>(m_contact),
            ull(m_contact->abInfo.id), name, static_cast<void*>(this), ull(id));
    m_contact->setFlag(AContact::AddedByAction, false);
    m_contact->abInfo.id = id;
    // The contact is mapped only after its id is stored, and never under id 0.
    if (m_list && id != 0) m_list->mapContact(m_contact);
}

} // namespace ZAZ::UI
