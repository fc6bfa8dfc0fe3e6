/*
 * Builds the users and contacts lists for a persona whose client id is handed in at construction.
 * The contacts list is made with NoSync, where UxPersona's uses SyncMirrored.
 */
#include "ZAZ/UxPersona2.h"

#include "ZAZ/UxContactsList.h"
#include "ZAZ/UxUsersList.h"

namespace ZAZ {

UxPersona2::UxPersona2(ZAZ::UI::NetClient* client, uint64_t uid, uint32_t clientId) : BasePersona(client, uid, clientId)
{}

UxPersona2::~UxPersona2() = default;

ZAZ::UI::AUsersList* UxPersona2::createUsersList()
{
    return new UxUsersList(m_netClient.get(), clientId());
}

ZAZ::UI::AContactsList* UxPersona2::createContactsList()
{
    return new UxContactsList(m_netClient.get(), clientId(), ZAZ::UI::AContactsList::NoSync);
}

} // namespace ZAZ
