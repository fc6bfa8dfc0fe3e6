/*
 * Holds the record to save, shows it in the contact and writes it into the command when sent.
 */
#include "ZAZ/UI/Contacts/CntSaveAction.h"

#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

namespace ZAZ::UI {

CntSaveAction::CntSaveAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel)
    : AContactAction("CntSaveAction", contact, list, client, channel)
{
}

void CntSaveAction::setRecord(ContactInfo* record)
{
    m_record = ContactInfo::Ptr(record);
    if (m_contact && record) m_contact->abInfo.assign(*record, false);
}

void CntSaveAction::applyTo(ContactInfo& record)
{
    if (m_record) record.assign(*m_record, true);
}

bool CntSaveAction::consume(AContactAction* other)
{
    auto* save = dynamic_cast<CntSaveAction*>(other);
    if (!save) return false;
    // Only the record is taken over; the waiting action keeps its place and sends the newer data.
    m_record = save->m_record;
    return true;
}

void CntSaveAction::start()
{
    if (m_record && m_contact) {
        // The Favorite bit comes from the contact's current state, so a record prepared before a
        // favourite change does not undo it. This edits the held record itself and must happen
        // before the base start.
        const bool favorite = m_contact->hasFlag(AContact::Favorite);
        m_record->flags = favorite ? (m_record->flags | ContactInfo::Favorite) : (m_record->flags & ~ContactInfo::Favorite);
    }
    AContactAction::start();
}

UCP::PKT::KVPacket* CntSaveAction::makePacket(uint32_t personaChannel) const
{
    // A null record passed to setRecord also ends here, with nothing to send.
    if (!m_contact || !m_record) return nullptr;
    UCP::PKT::KVPacket* packet = command(kCommand, m_contact->abInfo.id, personaChannel, 512);
    m_record->write(*packet);
    return packet;
}

} // namespace ZAZ::UI
