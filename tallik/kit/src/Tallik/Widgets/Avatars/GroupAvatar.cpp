#include "Tallik/Widgets/Avatars/GroupAvatar.h"

#include "TallikUtils/TextUtils.h"

namespace Tallik::Widgets {

using TKD::Zaz::ZazUsersList;

TKD::TkdAvatarInfo GroupAvatar::avatarInfo(const TKD::Zaz::ZazGroupInfo& group)
{
    TKD::TkdAvatarInfo info;
    info.url = group.info.avatarUrl;
    info.initials = TallikUtils::TextUtils::extractInitials(group.info.displayName());
    info.isTallik = false;
    const uint64_t id = group.info.groupId != 0 ? group.info.groupId : group.groupId;
    info.defaultIndex = int(id % 7);
    return info;
}

GroupAvatar::GroupAvatar(TKD::UiContext& ctx, std::shared_ptr<ZazUsersList> users, uint64_t groupId, double width,
                         double height, AvatarBorderType borderType, QWidget* parent)
    : AvatarHolder(parent),
      m_ctx(ctx),
      m_users(std::move(users)),
      m_groupId(groupId),
      m_width(width),
      m_height(height),
      m_borderType(borderType)
{
    setObjectName("groupAvatar");
    ZazUsersList::addListener(m_ctx, this);
    rebuildTile();
}

GroupAvatar::~GroupAvatar()
{
    ZazUsersList::delListener(m_ctx, this);
}

void GroupAvatar::onGroupInfoChanged(uint64_t groupId)
{
    if (groupId == m_groupId) redraw();
}

QWidget* GroupAvatar::buildTile()
{
    const TKD::Zaz::ZazGroupInfo group = m_users ? m_users->groupInfo(m_groupId) : TKD::Zaz::ZazGroupInfo{};
    Avatar2::Style style;
    style.border = m_borderType;
    style.icon = Avatar2::kUsersIcon;
    return Avatar2::buildWidget(m_ctx, avatarInfo(group), m_height, m_width, style);
}

} // namespace Tallik::Widgets
