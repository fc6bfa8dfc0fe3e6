/*
 * Copies a native user's data into members that the getters read without a native call, while
 * group and contact queries go to the native user each time. The id is fixed at construction and
 * load does not change it. Without a native handle, the queries return empty or zero results.
 */
#include "TKD/Zaz/ZazUser.h"

#include "TKD/UiContext.h"
#include "TallikUtils/TextUtils.h"

namespace TKD::Zaz {

ZazUser::ZazUser(UiContext& ctx, tkd_zaz_user* handle, uint64_t userId)
    : m_ctx(&ctx), m_handle(handle), m_userId(userId)
{
    if (userId == 0) m_name = QStringLiteral("Tallik Assistant");
}

uint64_t ZazUser::uidOf(UiContext& ctx, tkd_zaz_user* handle)
{
    return handle ? ctx.zaz.user_uid(handle) : 0;
}

uint64_t ZazUser::makePstnUID(const QString& number)
{
    const QString digits = ZazPhoneNumberInfo::makeE164(number);
    if (digits.isEmpty()) return 0;
    bool ok = false;
    // For example, the digits 15551234567 become 72057594037927936 + 15551234567 =
    // 72057609589162503. Digits too long for 64 bits clear ok and also give 0.
    const uint64_t value = digits.toULongLong(&ok);
    // A value at or above bit 56 would overwrite the telephone flag.
    if (!ok || value >= kPstnUidBit) return 0;
    return value | kPstnUidBit;
}

void ZazUser::load()
{
    if (!m_handle) {
        m_name = "#" + QString::number(m_userId);
        return;
    }
    const tkd_zaz_UserInfo info = m_ctx->zaz.user_info(m_handle);
    m_flags = info.flags;
    m_name = Tkd::str(info.name);
    m_avatarUrl = Tkd::str(info.avatar);
    loadStatus();
}

void ZazUser::loadStatus()
{
    // Can be called alone to refresh presence; without a handle the last value stays.
    if (m_handle) m_onlineStatus = m_ctx->zaz.user_onlineStatus(m_handle);
}

ZazContactInfo ZazUser::contactInfo() const
{
    ZazContactInfo out;
    if (!m_handle) return out;
    tkd_zaz_cni* ni = m_ctx->zaz.user_makeContactInfo(m_handle);
    if (!ni) return out;
    out.loadFromNative(*m_ctx, m_ctx->zaz.cni_info(ni));
    // The contact info made above is released here, only after out has been filled from it; the
    // early returns have nothing to release.
    m_ctx->zaz.cni_release(ni);
    return out;
}

TkdAvatarInfo ZazUser::avatarInfo(bool isTallik) const
{
    // The initials come from the name held now, so they change after a load that brings another
    // name.
    return {m_avatarUrl, TallikUtils::TextUtils::extractInitials(m_name), isTallik, int64_t(m_userId), -1};
}

uint32_t ZazUser::groupsCount() const
{
    return m_handle ? m_ctx->zaz.user_groupsCount(m_handle) : 0;
}

uint64_t ZazUser::groupId(uint32_t index) const
{
    return m_handle ? m_ctx->zaz.user_groupId(m_handle, index) : 0;
}

bool ZazUser::isInGroup(uint64_t groupId) const
{
    // The whole 64-bit id: a cut to 32 bits named another group.
    return m_handle && m_ctx->zaz.user_isInGroup(m_handle, groupId) == 1;
}

} // namespace TKD::Zaz
