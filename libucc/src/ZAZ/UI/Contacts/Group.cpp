/*
 * Creates the group's contact through the persona's list when there is one, else directly; a null
 * persona gives uid 0 and client id 0.
 */
#include "ZAZ/UI/Contacts/Group.h"

#include "Log/Log.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/BasePersona.h"

namespace ZAZ::UI {

namespace {
constexpr uint32_t kGroupLogBit = 0x20000;
}

Group::Group(uint64_t groupId, NetClient* client, BasePersona* persona) : id(groupId)
{
    TK_LOG(kGroupLogBit, "ZAZ::UI::Group[%p]::Group(%llu)", static_cast<void*>(this),
           static_cast<unsigned long long>(id));
    AContactsList* list = persona ? persona->contactsList() : nullptr;
    const uint64_t personaUid = persona ? persona->uid() : 0;
    // adopt takes over the reference the new contact starts with; the plain Ptr constructor would
    // add a second one and leak the contact.
    contact = AContact::Ptr::adopt(list ? list->newContact(personaUid) : new AContact(personaUid));
    contact->setNetClient(client, persona ? persona->clientId() : 0);
    contact->userInfo.groupId = id;
}

Group::~Group()
{
    TK_LOG(kGroupLogBit, "ZAZ::UI::Group[%p]::~Group(%llu)", static_cast<void*>(this),
           static_cast<unsigned long long>(id));
}

} // namespace ZAZ::UI
