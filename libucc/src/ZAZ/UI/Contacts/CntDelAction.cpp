/*
 * Marks the contact as being deleted, sends its id and, on success, has the list remove it. On a
 * refusal the mark is taken back and the contact stays.
 */
#include "ZAZ/UI/Contacts/CntDelAction.h"

#include "Log/Log.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/LogValues.h"

namespace ZAZ::UI {

using LogValues::ull;

CntDelAction::CntDelAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel)
    : AContactAction("CntDelAction", contact, list, client, channel)
{
    contact->setFlag(AContact::Deleting, true);
}

UCP::PKT::KVPacket* CntDelAction::makePacket(uint32_t personaChannel) const
{
    return m_contact ? command(kCommand, m_contact->abInfo.id, personaChannel) : nullptr;
}

void CntDelAction::onDone()
{
    if (!m_contact || !m_list) {
        AContactAction::onDone();
        return;
    }
    LOG_DBG("ZAZ::UI::AContact[%p] %llu action %s[%p] completed", static_cast<void*>(m_contact),
            ull(m_contact->abInfo.id), name, static_cast<void*>(this));
    m_contact->setFlag(AContact::Deleting, false);
    AContactsList* list = m_list;
    const uint64_t id = m_contact->abInfo.id;
    // Both pointers are cleared before removeContact, which cancels this action as well; an onDone
    // call from there would take the short path above and not remove twice. The list and id are
    // therefore copied to locals first.
    m_contact = nullptr;
    m_list = nullptr;
    list->removeContact(id); // cancels the contact's actions, this one too
}

void CntDelAction::onRefused()
{
    // The entry stays: the service still has it.
    if (m_contact) m_contact->setFlag(AContact::Deleting, false);
    resyncAfterRefusal();
    // Calls the base version directly, because this class's own onDone would remove the contact.
    AContactAction::onDone();
}

} // namespace ZAZ::UI
