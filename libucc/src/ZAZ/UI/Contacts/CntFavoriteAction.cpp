/*
 * Shows a favourite change locally at once and chooses the command to send from the latest value.
 */
#include "ZAZ/UI/Contacts/CntFavoriteAction.h"

#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

namespace ZAZ::UI {

CntFavoriteAction::CntFavoriteAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel)
    : AContactAction("CntFavoriteAction", contact, list, client, channel)
{
}

void CntFavoriteAction::setFavorite(bool favorite)
{
    m_favorite = favorite;
    if (!m_contact) return;
    applyTo(m_contact->abInfo);
    m_contact->updateFlags();
}

// Changes only the Favorite bit and keeps the other flags.
void CntFavoriteAction::applyTo(ContactInfo& record)
{
    record.flags = m_favorite ? (record.flags | ContactInfo::Favorite) : (record.flags & ~ContactInfo::Favorite);
}

bool CntFavoriteAction::consume(AContactAction* other)
{
    auto* fav = dynamic_cast<CntFavoriteAction*>(other);
    if (!fav) return false;
    // The later value wins: a waiting set that absorbs a clear is sent as a single clear.
    m_favorite = fav->m_favorite;
    return true;
}

UCP::PKT::KVPacket* CntFavoriteAction::makePacket(uint32_t personaChannel) const
{
    // The command is chosen when the packet is built, so a value absorbed before that counts.
    return m_contact ? command(m_favorite ? kSet : kClear, m_contact->abInfo.id, personaChannel) : nullptr;
}

} // namespace ZAZ::UI
