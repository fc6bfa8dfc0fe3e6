/*
 * Draws the avatar of one group, read afresh through current() both for building the tile and for
 * comparing it with the last look. The control registers with the context rather than with the
 * list object, and onGroupInfoChanged filters the reports by group id.
 */
#include "Tallik/Widgets/Avatars/GroupAvatar.h"

namespace Tallik::Widgets {

using TKD::Zaz::ZazUsersList;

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

TKD::TkdAvatarInfo GroupAvatar::current() const
{
    // A null list gives a default-made group record, so buildTile and showsAsBefore need no null
    // check of their own.
    const TKD::Zaz::ZazGroupInfo group = m_users ? m_users->groupInfo(m_groupId) : TKD::Zaz::ZazGroupInfo{};
    return group.avatarInfo();
}

QWidget* GroupAvatar::buildTile()
{
    Avatar2::Style style;
    style.border = m_borderType;
    style.icon = Avatar2::kUsersIcon;
    return Avatar2::buildWidget(m_ctx, current(), m_height, m_width, style);
}

bool GroupAvatar::showsAsBefore()
{
    const TKD::TkdAvatarInfo now = current();
    const bool same = m_look == now;
    m_look = now;
    return same;
}

} // namespace Tallik::Widgets
