/*
 * Marks the contact's record as requested at once and sends the command with the contact's id.
 */
#include "ZAZ/UI/Contacts/CntRequestToConnectAction.h"

#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

namespace ZAZ::UI {

CntRequestToConnectAction::CntRequestToConnectAction(AContact* contact, AContactsList* list, NetClient* client,
                                                     uint32_t channel)
    : AContactAction("CntRequestToConnectAction", contact, list, client, channel)
{
    contact->abInfo.confirmation = 1;
}

void CntRequestToConnectAction::applyTo(ContactInfo& record)
{
    record.confirmation = 1;
}

// The id is read when the packet is built, so one stored by CntAddAction after this action was
// created is used. Without a contact there is no packet.
UCP::PKT::KVPacket* CntRequestToConnectAction::makePacket(uint32_t personaChannel) const
{
    return m_contact ? command(kCommand, m_contact->abInfo.id, personaChannel) : nullptr;
}

} // namespace ZAZ::UI
