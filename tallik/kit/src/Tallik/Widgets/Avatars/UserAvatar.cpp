/*
 * Draws a service user through AvatarHolder::tileOf, with a dot when showsStatus holds. The
 * control registers for the context's user reports, and onUserChanged reloads its user before
 * redraw, so that showsAsBefore and buildTile read the new data. The stored look holds the
 * description and whether there is a dot, but not the dot's colour, which refreshTile sets on an
 * existing tile.
 */
#include "Tallik/Widgets/Avatars/UserAvatar.h"

#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"
#include "Tallik/Widgets/Badges/StatusDot.h"

namespace Tallik::Widgets {

using TKD::Zaz::ZazUser;
using TKD::Zaz::ZazUsersList;

TKD::TkdAvatarInfo UserAvatar::avatarInfo(const ZazUser& user)
{
    return user.avatarInfo();
}

bool UserAvatar::showsStatus(const std::shared_ptr<ZazUser>& user, const Options& options)
{
    return options.showStatus && user && (user->flags() & ZazUser::kPresenceKnown);
}

QWidget* UserAvatar::build(TKD::UiContext& ctx, const std::shared_ptr<ZazUser>& user, double height, double width,
                           Options options, QWidget* parent)
{
    QWidget* status = nullptr;
    // This dot has the colour of the moment it is built, unlike the self-updating UserStatus in
    // ContactAvatar; refreshTile recolours it later.
    if (showsStatus(user, options)) status = UserStatus::buildIndicator(ctx, *user, nullptr, UserStatus::kDiameter);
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

bool UserAvatar::showsAsBefore()
{
    const std::pair<TKD::TkdAvatarInfo, bool> now{m_user ? avatarInfo(*m_user) : TKD::TkdAvatarInfo{},
                                                  showsStatus(m_user, m_options)};
    const bool same = m_look == now;
    m_look = now;
    return same;
}

void UserAvatar::refreshTile(QWidget* tile)
{
    // Found by the object name that UserStatus::buildIndicator gives it, so the two strings must
    // stay equal; a tile without a dot is left alone.
    if (auto* dot = tile->findChild<StatusDot*>("statusDot"); dot && m_user)
        dot->setColor(UserStatus::statusColor(m_ctx, *m_user));
}

} // namespace Tallik::Widgets
