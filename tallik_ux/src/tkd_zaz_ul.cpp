// Exports of a persona's users list.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "ZAZ/UI/Contacts/Group.h"
#include "ZAZ/UxUsersList.h"

using TKD::guarded;
using ZAZ::UxUsersList;
using ZAZ::UI::AContact;
using ZAZ::UI::AUser;
using ZAZ::UI::AUsersList;

namespace {

AUsersList* listOf(void* list) noexcept
{
    return static_cast<AUsersList*>(list);
}

} // namespace

void tkd_zaz_ul_setLink(void* list, const tkd_zaz_UsersListLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        auto* ux = dynamic_cast<UxUsersList*>(listOf(list));
        if (!ux) {
            LOG_PNC("TKD:: %s on a users list without link", __func__);
            return;
        }
        if (link)
            ux->setLink(*link);
    });
}

int32_t tkd_zaz_ul_refId(void* list) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        auto* ux = dynamic_cast<UxUsersList*>(listOf(list));
        return ux ? ux->refId() : -1;
    });
}

void* tkd_zaz_ul_me(void* list) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(listOf(list)->me()); });
}

uint64_t tkd_zaz_ul_myUID(void* list) noexcept
{
    return guarded<uint64_t>(__func__, [&]() -> uint64_t {
        AUser* me = listOf(list)->me();
        return me ? me->userId() : 0;
    });
}

void* tkd_zaz_ul_findUser(void* list, uint64_t userId) noexcept
{
    return guarded<void*>(__func__,
                          [&] { return static_cast<void*>(listOf(list)->findUser(userId, AUsersList::Known)); });
}

void* tkd_zaz_ul_needUser(void* list, uint64_t userId) noexcept
{
    return guarded<void*>(__func__,
                          [&] { return static_cast<void*>(listOf(list)->findUser(userId, AUsersList::Create)); });
}

void* tkd_zaz_ul_groupInfo(void* list, uint64_t groupId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        ZAZ::UI::Group* group = listOf(list)->groupInfo(groupId);
        return group ? group->contact.get() : nullptr;
    });
}

uint64_t tkd_zaz_ul_groupOwner(void* list, uint64_t groupId) noexcept
{
    return guarded<uint64_t>(__func__, [&]() -> uint64_t {
        const ZAZ::UI::Group* group = listOf(list)->findGroup(groupId);
        return group ? group->owner : 0;
    });
}

uint32_t tkd_zaz_ul_groupMembersCount(void* list, uint64_t groupId) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return listOf(list)->groupMembersCount(groupId); });
}

void tkd_zaz_ul_watchUser(void* list, void* user) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->watchUser(static_cast<AUser*>(user)); });
}

void tkd_zaz_ul_unWatchUser(void* list, void* user) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->unWatchUser(static_cast<AUser*>(user)); });
}

void tkd_zaz_ul_watchContact(void* list, void* contact) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->watchContact(static_cast<AContact*>(contact)); });
}

void tkd_zaz_ul_unWatchContact(void* list, void* contact) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->unWatchContact(static_cast<AContact*>(contact)); });
}
