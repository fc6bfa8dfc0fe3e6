#pragma once
// Tallik::Widgets::GroupAvatar: the avatar of a roster group over the renderer: the group record's
// avatar description (ZazGroupInfo::avatarInfo) with radius 4 and the group icon; rebuilt when the
// users list reports the group's info changed.
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/AvatarHolder.h"

#include <memory>
#include <optional>
#include <utility>

namespace Tallik::Widgets {

class GroupAvatar : public AvatarHolder, public TKD::Zaz::ZazUsersListListenerMixin {
public:
    GroupAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazUsersList> users, uint64_t groupId, double width,
                double height, AvatarBorderType borderType = AvatarBorderType::dual, QWidget* parent = nullptr);
    ~GroupAvatar() override;

    void onGroupInfoChanged(uint64_t groupId) override;

protected:
    QWidget* buildTile() override;
    bool showsAsBefore() override;

private:
    // The group's description as the tile shows it.
    TKD::TkdAvatarInfo current() const;
    std::optional<TKD::TkdAvatarInfo> m_look;
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazUsersList> m_users;
    uint64_t m_groupId;
    double m_width;
    double m_height;
    AvatarBorderType m_borderType;
};

} // namespace Tallik::Widgets
