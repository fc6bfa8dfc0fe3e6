/*
 * Creates the persona's user objects and turns the model's list events into link calls. Added,
 * changed and temporary users all take the same route through notifyUser, so the UI sees one kind
 * of user event.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxUsersList.h"

#include "ZAZ/UI/Contacts/Group.h"
#include "ZAZ/UxUser.h"

namespace ZAZ {

UxUsersList::UxUsersList(ZAZ::UI::NetClient* client, uint32_t clientValue) : AUsersList(client, clientValue) {}

UxUsersList::~UxUsersList() = default;

ZAZ::UI::AUser* UxUsersList::createUser(ZAZ::UI::AUserInfo* info, ZAZ::UI::NetClient* client)
{
    return new UxUser(info, client, ownerUid());
}

void UxUsersList::setCSList(CallSessionList* list)
{
    m_csList.reset(list);
}

void UxUsersList::notifyUser(ZAZ::UI::AUser* user)
{
    // The call sessions are updated before the UI is told, so a callback that looks at them finds
    // the new user data. Without a kept list only the UI hears of it.
    if (m_csList) m_csList->updateUser(user);
    m_link.call(&Callbacks::onUserChanged, TKD::handleOf<tkd_zaz_user>(user));
}

void UxUsersList::onUserAdded(ZAZ::UI::AUser* user)
{
    notifyUser(user);
}

void UxUsersList::onUserChanged(ZAZ::UI::AUser* user)
{
    notifyUser(user);
}

void UxUsersList::onTmpUserAdded(ZAZ::UI::AUser* user)
{
    notifyUser(user);
}

void UxUsersList::onGroupChanged(ZAZ::UI::Group* group)
{
    // A group goes out by id, not as a handle as users do.
    m_link.call(&Callbacks::onGroupInfoChanged, group->id);
}

} // namespace ZAZ
