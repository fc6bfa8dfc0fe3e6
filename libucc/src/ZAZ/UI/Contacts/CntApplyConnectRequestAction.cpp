/*
 * Builds the answer to a connect request, with the same command for accepting and declining.
 */
#include "ZAZ/UI/Contacts/CntApplyConnectRequestAction.h"

#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

namespace ZAZ::UI {

// The user id is copied now, so makePacket does not need the contact later. The contact must not
// be null.
CntApplyConnectRequestAction::CntApplyConnectRequestAction(AContact* contact, AContactsList* list, NetClient* client,
                                                           uint32_t channel, bool accept)
    : AContactAction("CntApplyConnectRequestAction", contact, list, client, channel), m_userId(contact->userId()),
      m_accept(accept)
{
}

UCP::PKT::KVPacket* CntApplyConnectRequestAction::makePacket(uint32_t personaChannel) const
{
    UCP::PKT::KVPacket* packet = command(kCommand, m_userId, personaChannel);
    // Only accepting writes the flag; declining leaves the field as command() made it.
    if (m_accept) packet->setU16At(18, 1);
    return packet;
}

} // namespace ZAZ::UI
