// Exports of a persona's contacts list.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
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

// Resolves the handle to the abstract list. Calls that need only that interface, such as size or
// findByUID, therefore work on any implementation, while links, reference ids and filters go
// through adapterOf.
AContactsList* listOf(tkd_zaz_cnl* list)
{
    return &TKD::objectOf<AContactsList>(list, "contacts list");
}

// The adapter behind a handle; null (and a line) for a list the C interface did not make.
UxContactsList* adapterOf(tkd_zaz_cnl* list, const char* what)
{
    // The cast has to be checked at run time because a handle may stand for any AContactsList;
    // tkd_zaz_cli2_contacts, for one, hands out whatever list the persona returns.
    auto* ux = dynamic_cast<UxContactsList*>(listOf(list));
    if (!ux && list) LOG_PNC("TKD:: %s on a contacts list without link", what);
    return ux;
}

} // namespace

void tkd_zaz_cnl_setLink(tkd_zaz_cnl* list, const tkd_zaz_ContactsListLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        // The adapter is looked up before the link is tested, so a list of another class is
        // reported even when the link is null. A null link leaves the current one in place.
        if (UxContactsList* ux = adapterOf(list, __func__); ux && link) ux->setLink(*link);
    });
}

void tkd_zaz_cnl_setRefId(tkd_zaz_cnl* list, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (UxContactsList* ux = adapterOf(list, __func__)) ux->setRefId(refId);
    });
}

int32_t tkd_zaz_cnl_getRefId(tkd_zaz_cnl* list) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxContactsList* ux = adapterOf(list, __func__);
        // A list that is not the adapter has no reference id to give and answers -1. Setting an id
        // on such a list has no effect, so the -1 stays.
        return ux ? ux->refId() : -1;
    });
}

// A second name for tkd_zaz_cnl_getRefId. It needs no guard of its own, since the call it forwards
// to is guarded and noexcept.
int32_t tkd_zaz_cnl_refId(tkd_zaz_cnl* list) noexcept
{
    return tkd_zaz_cnl_getRefId(list);
}

uint32_t tkd_zaz_cnl_size(tkd_zaz_cnl* list) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(listOf(list)->contacts().size()); });
}

uint64_t tkd_zaz_cnl_ownerUID(tkd_zaz_cnl* list) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return listOf(list)->ownerUid(); });
}

tkd_zaz_cnt* tkd_zaz_cnl_findByUID(tkd_zaz_cnl* list, uint64_t userId, int32_t matchPhone) noexcept
{
    return TKD::handleOf<tkd_zaz_cnt>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(listOf(list)->findByUID(userId, matchPhone != 0));
    }));
}

tkd_zaz_cnt* tkd_zaz_cnl_findForPhoneNumber(tkd_zaz_cnl* list, tkd_string* number) noexcept
{
    return TKD::handleOf<tkd_zaz_cnt>(guarded<void*>(__func__, [&] {
        // Held in a named string so that the slice passed to the search refers to text that lives
        // until the search has returned.
        const std::string text = TKD::textOf(number);
        return static_cast<void*>(listOf(list)->findForPhoneNumber(Utils::StrSlice(text)));
    }));
}

tkd_zaz_cnt* tkd_zaz_cnl_needForUser(tkd_zaz_cnl* list, uint64_t userId) noexcept
{
    return TKD::handleOf<tkd_zaz_cnt>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(listOf(list)->needForUser(userId));
    }));
}

tkd_zaz_cnt* tkd_zaz_cnl_createContact(tkd_zaz_cnl* list, tkd_zaz_cni* info) noexcept
{
    // The return type is spelled out because the two returns differ, a null pointer constant and a
    // contact pointer, and the lambda could not deduce one type from both.
    return TKD::handleOf<tkd_zaz_cnt>(guarded<void*>(__func__, [&]() -> void* {
        if (!info) return nullptr;
        return listOf(list)->createContact(*TKD::objectOrNull<ContactInfo>(info));
    }));
}

void tkd_zaz_cnl_addUserToAdressBook(tkd_zaz_cnl* list, uint64_t userId, tkd_zaz_cnt* contact) noexcept
{
    guarded<void>(__func__, [&] {
        // The contact is optional. When given, the pointer leads to its active record, not to a
        // copy, so the contact must stay alive during the call; when it is null, the list receives
        // null names.
        const ContactInfo* names = contact ? &TKD::objectOrNull<AContact>(contact)->activeRecord() : nullptr;
        listOf(list)->addUserToAdressBook(userId, names);
    });
}

void tkd_zaz_cnl_removeFromAdressBook(tkd_zaz_cnl* list, uint64_t contactId) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->removeFromAdressBook(contactId); });
}

void tkd_zaz_cnl_saveContact(tkd_zaz_cnl* list, uint64_t contactId, tkd_zaz_cni* info) noexcept
{
    guarded<void>(__func__, [&] {
        if (info) listOf(list)->saveContact(contactId, *TKD::objectOrNull<ContactInfo>(info));
    });
}

void tkd_zaz_cnl_setFavorite(tkd_zaz_cnl* list, uint64_t contactId, int32_t favorite) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->setFavorite(contactId, favorite != 0); });
}

// Returns the contact that the list answers with, which need not be the one passed in, so callers
// should go on with the result. A null contact gives null without looking at the list.
tkd_zaz_cnt* tkd_zaz_cnl_requestToConnect(tkd_zaz_cnl* list, tkd_zaz_cnt* contact) noexcept
{
    return TKD::handleOf<tkd_zaz_cnt>(guarded<void*>(__func__, [&]() -> void* {
        if (!contact) return nullptr;
        return listOf(list)->requestToConnect(TKD::objectOrNull<AContact>(contact));
    }));
}

void tkd_zaz_cnl_applyConnectRequest(tkd_zaz_cnl* list, tkd_zaz_cnt* contact, int32_t accept) noexcept
{
    guarded<void>(__func__, [&] {
        if (contact) listOf(list)->applyConnectRequest(TKD::objectOrNull<AContact>(contact), accept != 0);
    });
}

// Only the adapter can make filters, so another kind of list gives a null handle. The filter is
// given up with tkd_zaz_cnf_destroy.
tkd_zaz_cnf* tkd_zaz_cnl_createFilter(tkd_zaz_cnl* list, int32_t source) noexcept
{
    return TKD::handleOf<tkd_zaz_cnf>(guarded<void*>(__func__, [&]() -> void* {
        UxContactsList* ux = adapterOf(list, __func__);
        // The conversion keeps the bits of the source value: a caller's -1 arrives as 4294967295.
        return ux ? ux->createFilter(static_cast<uint32_t>(source)) : nullptr;
    }));
}

tkd_zaz_cnf* tkd_zaz_cnl_createGroupFilter(tkd_zaz_cnl* list, uint64_t groupId) noexcept
{
    return TKD::handleOf<tkd_zaz_cnf>(guarded<void*>(__func__, [&]() -> void* {
        UxContactsList* ux = adapterOf(list, __func__);
        return ux ? ux->createGroupFilter(groupId) : nullptr;
    }));
}
