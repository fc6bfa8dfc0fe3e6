#include "Tallik/Widgets/Avatars/UserAvatar.h"

#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"

namespace Tallik::Widgets {

using TKD::Zaz::ZazUser;
using TKD::Zaz::ZazUsersList;

TKD::TkdAvatarInfo UserAvatar::avatarInfo(const ZazUser& user)
{
    return user.avatarInfo();
}

QWidget* UserAvatar::build(TKD::UiContext& ctx, const std::shared_ptr<ZazUser>& user, double height, double width,
                           Options options, QWidget* parent)
{
    QWidget* status = nullptr;
    if (options.showStatus && user && (user->flags() & ZazUser::kPresenceKnown))
        status = UserStatus::buildIndicator(ctx, *user, nullptr, UserStatus::kDiameter);
    return AvatarHolder::tileOf(ctx, user ? avatarInfo(*user) : TKD::TkdAvatarInfo{}, height, width, options, status,
                                parent);
}

UserAvatar::UserAvatar(TKD::UiContext& ctx, std::shared_ptr<ZazUser> user, double width, double height, Options options,
                       QWidget* parent)
    : AvatarHolder(parent), m_ctx(ctx), m_user(std::move(user)), m_width(width), m_height(height), m_options(options)
{
    setObjectName("userAvatar");
    ZazUsersList::addListener(m_ctx, this);
    rebuildTile();
}

UserAvatar::~UserAvatar()
{
    ZazUsersList::delListener(m_ctx, this);
}

void UserAvatar::onUserChanged(tkd_zaz_user* user)
{
    if (!m_user || !user || user != m_user->handle()) return;
    m_user->load();
    redraw();
}

QWidget* UserAvatar::buildTile()
{
    return build(m_ctx, m_user, m_height, m_width, m_options);
}

} // namespace Tallik::Widgets
