/*
 * Snapshots a group's native contact and answers from the copy.
 */
#include "TKD/Zaz/ZazGroupInfo.h"

#include "TKD/UiContext.h"
#include "TallikUtils/TextUtils.h"

namespace TKD::Zaz {

void ZazGroupInfo::loadFromNative(UiContext& ctx, tkd_zaz_cnt* contact, uint64_t id)
{
    // A null contact leaves the earlier values standing; nothing is cleared.
    if (!contact) return;
    info.loadUserInfoFromContact(ctx, contact);
    groupId = id;
    chatId = Tkd::str(ctx.zaz.cnt_chatHexStr(contact, ctx.tkd.scratch(1)));
}

bool ZazGroupInfo::hasChat() const
{
    // Works on characters, so an id of any length will do: "0000" is no chat, "00a0" is one.
    for (QChar c : chatId)
        if (c != u'0') return true;
    return false;
}

TkdAvatarInfo ZazGroupInfo::avatarInfo() const
{
    return {info.avatarUrl, TallikUtils::TextUtils::extractInitials(info.displayName()), false, int64_t(info.userId),
            -1};
}

} // namespace TKD::Zaz
