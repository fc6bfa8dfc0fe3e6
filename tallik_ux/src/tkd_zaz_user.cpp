// Exports of a user.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UxContactRecords.h"

using TKD::guarded;
using ZAZ::UI::AUser;

namespace {

// Answers C calls about one user by turning the opaque handle into an AUser and reading its id,
// its info or a record built from it. Each export runs its body inside guarded under its own name,
// because an exception that left a noexcept function would end the program.
AUser* userOf(tkd_zaz_user* user)
{
    return &TKD::objectOf<AUser>(user, "user");
}

} // namespace

uint64_t tkd_zaz_user_uid(tkd_zaz_user* user) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return userOf(user)->userId(); });
}

tkd_zaz_UserInfo tkd_zaz_user_info(tkd_zaz_user* user) noexcept
{
    return guarded<tkd_zaz_UserInfo>(__func__, [&] { return ZAZ::UxContactRecords::user(*userOf(user)); });
}

int32_t tkd_zaz_user_onlineStatus(tkd_zaz_user* user) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(userOf(user)->info().status().type); });
}

uint32_t tkd_zaz_user_groupsCount(tkd_zaz_user* user) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(userOf(user)->info().groupIds.size()); });
}

uint64_t tkd_zaz_user_groupId(tkd_zaz_user* user, uint32_t index) noexcept
{
    return guarded<uint64_t>(__func__, [&]() -> uint64_t {
        const auto& groups = userOf(user)->info().groupIds;
        // Valid indexes run from 0 to size - 1. With 3 groups, index 3 is logged and answered with
        // 0.
        if (index >= groups.size()) {
            LOG_PNC("TKD:: try get group %u but user %llu has %u", index,
                    static_cast<unsigned long long>(userOf(user)->userId()), static_cast<uint32_t>(groups.size()));
            return 0;
        }
        return groups[index];
    });
}

int32_t tkd_zaz_user_isInGroup(tkd_zaz_user* user, uint64_t groupId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return userOf(user)->info().hasGroup(groupId) ? 1 : 0; });
}

tkd_zaz_cni* tkd_zaz_user_makeContactInfo(tkd_zaz_user* user) noexcept
{
    // The lambda yields void* and the handle type is put on outside guarded. The new ContactInfo
    // is kept nowhere here, so the returned handle is the caller's only way to it.
    return TKD::handleOf<tkd_zaz_cni>(guarded<void*>(__func__, [&] {
        auto* info = new ZAZ::UI::ContactInfo();
        info->fromUser(*userOf(user));
        return static_cast<void*>(info);
    }));
}
