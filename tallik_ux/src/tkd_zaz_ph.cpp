// Exports of a persona's call history and its groups, and the contact checks of its rows.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UxPhoneHistory.h"

using TKD::guarded;
using ZAZ::UI::ACallHistory;
using ZAZ::UI::ACallHistoryGroup;
using ZAZ::UI::AContactsList;

namespace {

// The handle is the persona's history (its model base).
ACallHistory* history(tkd_zaz_ph* h)
{
    return TKD::handle<ACallHistory>(h);
}

const ZAZ::UxCallHistoryGroup* uxGroup(tkd_zaz_phg* group)
{
    return dynamic_cast<const ZAZ::UxCallHistoryGroup*>(TKD::handle<ACallHistoryGroup>(group));
}

AContactsList* contactsList(tkd_zaz_cnl* contacts)
{
    return TKD::handle<AContactsList>(contacts);
}

} // namespace

void tkd_zaz_ph_setLink(tkd_zaz_ph* h, const tkd_zaz_PhoneHistoryLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        auto* ux = dynamic_cast<ZAZ::UxPhoneHistory*>(history(h));
        if (!ux)
            LOG_PNC("TKD:: call history %p is not the interface's: no link", h);
        else if (link)
            ux->setLink(*link);
    });
}

uint32_t tkd_zaz_ph_size(tkd_zaz_ph* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(history(h)->size()); });
}

tkd_zaz_phg* tkd_zaz_ph_group(tkd_zaz_ph* h, uint32_t index) noexcept
{
    return TKD::handleOf<tkd_zaz_phg>(guarded<void*>(__func__,
                                                     [&] { return static_cast<void*>(history(h)->group(index)); }));
}

tkd_zaz_PHItemInfo tkd_zaz_ph_itemInfo(tkd_zaz_phg* group) noexcept
{
    return guarded<tkd_zaz_PHItemInfo>(__func__, [&] {
        const ZAZ::UxCallHistoryGroup* g = uxGroup(group);
        return g ? g->itemInfo() : tkd_zaz_PHItemInfo{};
    });
}

tkd_zaz_PHGroupEntryInfo tkd_zaz_ph_groupEntryInfo(tkd_zaz_phg* group, uint32_t index) noexcept
{
    return guarded<tkd_zaz_PHGroupEntryInfo>(__func__, [&] {
        const ZAZ::UxCallHistoryGroup* g = uxGroup(group);
        return g ? g->entryInfo(index) : tkd_zaz_PHGroupEntryInfo{};
    });
}

uint64_t tkd_zaz_ph_ownerUID(tkd_zaz_ph* h) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return history(h)->ownerUid(); });
}

void tkd_zaz_ph_clearAlert(tkd_zaz_ph* h, tkd_zaz_phg* group) noexcept
{
    // The model logs a group it does not hold.
    guarded<void>(__func__, [&] { history(h)->clearAlert(TKD::objectOrNull<ACallHistoryGroup>(group)); });
}

int32_t tkd_zaz_ph_isHavePendingClearAlert(tkd_zaz_ph* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return history(h)->isHavePendingClearAlert() ? 1 : 0; });
}

int32_t tkd_zaz_ph_isInAddressBook(tkd_zaz_cnl* contacts, uint64_t userId) noexcept
{
    return guarded<int32_t>(__func__,
                            [&] { return contactsList(contacts)->findByUID(userId, true) != nullptr ? 1 : 0; });
}

int32_t tkd_zaz_ph_isInMyGroups(tkd_zaz_cnl* contacts, uint64_t userId) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        ZAZ::UI::AContact* contact = contactsList(contacts)->findByUID(userId, false);
        ZAZ::UI::AUser* user = contact ? contact->user() : nullptr;
        if (!user) {
            LOG_PNC("TKD:: can't find contact %llu or user for contact %p is NULL for checking it's in my groups",
                    static_cast<unsigned long long>(userId), static_cast<void*>(contact));
            return 0;
        }
        return user->isInMyGroups() ? 1 : 0;
    });
}
