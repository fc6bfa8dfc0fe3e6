#pragma once
// Tallik::Widgets::GroupAvatar: the avatar of a roster group over the renderer (radius 4, the
// group icon without initials); rebuilt when the users list reports the group's info changed.
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/AvatarHolder.h"

#include <memory>

namespace Tallik::Widgets {

class GroupAvatar : public AvatarHolder, public TKD::Zaz::ZazUsersListListenerMixin {
public:
    // The group's avatar description: picture, initials of the name, not a service user.
    static TKD::TkdAvatarInfo avatarInfo(const TKD::Zaz::ZazGroupInfo& group);

    GroupAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazUsersList> users, uint64_t groupId, double width,
                double height, AvatarBorderType borderType = AvatarBorderType::dual, QWidget* parent = nullptr);
    ~GroupAvatar() override;

    void onGroupInfoChanged(uint64_t groupId) override;

protected:
    QWidget* buildTile() override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazUsersList> m_users;
    uint64_t m_groupId;
    double m_width;
    double m_height;
    AvatarBorderType m_borderType;
};

} // namespace Tallik::Widgets
