// Exports of a persona's contacts list.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UxContactsFilter.h"
#include "ZAZ/UxContactsList.h"

using TKD::guarded;
using ZAZ::UxContactsList;
using ZAZ::UI::AContact;
using ZAZ::UI::AContactsList;
using ZAZ::UI::ContactInfo;

namespace {

AContactsList* listOf(void* list) noexcept
{
    return static_cast<AContactsList*>(list);
}

// The adapter behind a handle; null (and a line) for a list the C interface did not make.
UxContactsList* adapterOf(void* list, const char* what)
{
    auto* ux = dynamic_cast<UxContactsList*>(listOf(list));
    if (!ux && list)
        LOG_PNC("TKD:: %s on a contacts list without link", what);
    return ux;
}

} // namespace

void tkd_zaz_cnl_setLink(void* list, const tkd_zaz_ContactsListLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (UxContactsList* ux = adapterOf(list, __func__); ux && link)
            ux->setLink(*link);
    });
}

void tkd_zaz_cnl_setRefId(void* list, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (UxContactsList* ux = adapterOf(list, __func__))
            ux->setRefId(refId);
    });
}

int32_t tkd_zaz_cnl_getRefId(void* list) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxContactsList* ux = adapterOf(list, __func__);
        return ux ? ux->refId() : -1;
    });
}

int32_t tkd_zaz_cnl_refId(void* list) noexcept
{
    return tkd_zaz_cnl_getRefId(list);
}

uint32_t tkd_zaz_cnl_size(void* list) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(listOf(list)->contacts().size()); });
}

uint64_t tkd_zaz_cnl_ownerUID(void* list) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return listOf(list)->ownerUid(); });
}

void* tkd_zaz_cnl_findByUID(void* list, uint64_t userId, int32_t matchPhone) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(listOf(list)->findByUID(userId, matchPhone != 0)); });
}

void* tkd_zaz_cnl_findForPhoneNumber(void* list, void* number) noexcept
{
    return guarded<void*>(__func__, [&] {
        const std::string text = TKD::textOf(number);
        return static_cast<void*>(listOf(list)->findForPhoneNumber(Utils::StrSlice(text)));
    });
}

void* tkd_zaz_cnl_needForUser(void* list, uint64_t userId) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(listOf(list)->needForUser(userId)); });
}

void* tkd_zaz_cnl_createContact(void* list, void* info) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        if (!info)
            return nullptr;
        return listOf(list)->createContact(*static_cast<ContactInfo*>(info));
    });
}

void tkd_zaz_cnl_addUserToAdressBook(void* list, uint64_t userId, void* contact) noexcept
{
    guarded<void>(__func__, [&] {
        const ContactInfo* names = contact ? &static_cast<AContact*>(contact)->activeRecord() : nullptr;
        listOf(list)->addUserToAdressBook(userId, names);
    });
}

void tkd_zaz_cnl_removeFromAdressBook(void* list, uint64_t contactId) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->removeFromAdressBook(contactId); });
}

void tkd_zaz_cnl_saveContact(void* list, uint64_t contactId, void* info) noexcept
{
    guarded<void>(__func__, [&] {
        if (info)
            listOf(list)->saveContact(contactId, *static_cast<ContactInfo*>(info));
    });
}

void tkd_zaz_cnl_setFavorite(void* list, uint64_t contactId, int32_t favorite) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->setFavorite(contactId, favorite != 0); });
}

void* tkd_zaz_cnl_requestToConnect(void* list, void* contact) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        if (!contact)
            return nullptr;
        return listOf(list)->requestToConnect(static_cast<AContact*>(contact));
    });
}

void tkd_zaz_cnl_applyConnectRequest(void* list, void* contact, int32_t accept) noexcept
{
    guarded<void>(__func__, [&] {
        if (contact)
            listOf(list)->applyConnectRequest(static_cast<AContact*>(contact), accept != 0);
    });
}

void* tkd_zaz_cnl_createFilter(void* list, int32_t source) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        UxContactsList* ux = adapterOf(list, __func__);
        return ux ? ux->createFilter(static_cast<uint32_t>(source)) : nullptr;
    });
}

void* tkd_zaz_cnl_createGroupFilter(void* list, uint64_t groupId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        UxContactsList* ux = adapterOf(list, __func__);
        return ux ? ux->createGroupFilter(groupId) : nullptr;
    });
}
