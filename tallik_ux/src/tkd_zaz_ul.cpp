// Exports of a persona's users list.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "ZAZ/UI/Contacts/Group.h"
#include "ZAZ/UxUsersList.h"

using TKD::guarded;
using ZAZ::UxUsersList;
using ZAZ::UI::AContact;
using ZAZ::UI::AUser;
using ZAZ::UI::AUsersList;

namespace {

AUsersList* listOf(tkd_zaz_ul* list)
{
    return &TKD::objectOf<AUsersList>(list, "users list");
}

} // namespace

void tkd_zaz_ul_setLink(tkd_zaz_ul* list, const tkd_zaz_UsersListLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        auto* ux = dynamic_cast<UxUsersList*>(listOf(list));
        if (!ux) {
            LOG_PNC("TKD:: %s on a users list without link", __func__);
            return;
        }
        if (link) ux->setLink(*link);
    });
}

int32_t tkd_zaz_ul_refId(tkd_zaz_ul* list) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        auto* ux = dynamic_cast<UxUsersList*>(listOf(list));
        return ux ? ux->refId() : -1;
    });
}

tkd_zaz_user* tkd_zaz_ul_me(tkd_zaz_ul* list) noexcept
{
    return TKD::handleOf<tkd_zaz_user>(guarded<void*>(__func__,
                                                      [&] { return static_cast<void*>(listOf(list)->me()); }));
}

uint64_t tkd_zaz_ul_myUID(tkd_zaz_ul* list) noexcept
{
    return guarded<uint64_t>(__func__, [&]() -> uint64_t {
        AUser* me = listOf(list)->me();
        return me ? me->userId() : 0;
    });
}

tkd_zaz_user* tkd_zaz_ul_findUser(tkd_zaz_ul* list, uint64_t userId) noexcept
{
    return TKD::handleOf<tkd_zaz_user>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(listOf(list)->findUser(userId, AUsersList::Known));
    }));
}

tkd_zaz_user* tkd_zaz_ul_needUser(tkd_zaz_ul* list, uint64_t userId) noexcept
{
    return TKD::handleOf<tkd_zaz_user>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(listOf(list)->findUser(userId, AUsersList::Create));
    }));
}

tkd_zaz_cnt* tkd_zaz_ul_groupInfo(tkd_zaz_ul* list, uint64_t groupId) noexcept
{
    return TKD::handleOf<tkd_zaz_cnt>(guarded<void*>(__func__, [&]() -> void* {
        ZAZ::UI::Group* group = listOf(list)->groupInfo(groupId);
        return group ? group->contact.get() : nullptr;
    }));
}

uint64_t tkd_zaz_ul_groupOwner(tkd_zaz_ul* list, uint64_t groupId) noexcept
{
    return guarded<uint64_t>(__func__, [&]() -> uint64_t {
        const ZAZ::UI::Group* group = listOf(list)->findGroup(groupId);
        return group ? group->owner : 0;
    });
}

uint32_t tkd_zaz_ul_groupMembersCount(tkd_zaz_ul* list, uint64_t groupId) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return listOf(list)->groupMembersCount(groupId); });
}

void tkd_zaz_ul_watchUser(tkd_zaz_ul* list, tkd_zaz_user* user) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->watchUser(TKD::objectOrNull<AUser>(user)); });
}

void tkd_zaz_ul_unWatchUser(tkd_zaz_ul* list, tkd_zaz_user* user) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->unWatchUser(TKD::objectOrNull<AUser>(user)); });
}

void tkd_zaz_ul_watchContact(tkd_zaz_ul* list, tkd_zaz_cnt* contact) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->watchContact(TKD::objectOrNull<AContact>(contact)); });
}

void tkd_zaz_ul_unWatchContact(tkd_zaz_ul* list, tkd_zaz_cnt* contact) noexcept
{
    guarded<void>(__func__, [&] { listOf(list)->unWatchContact(TKD::objectOrNull<AContact>(contact)); });
}
