/*
 * Draws one user's picture in a chat row by handing an avatar description, a style and an optional
 * network picture to the shared avatar painter. The factory works out the description from a known
 * user or from a bare name and id, and the constructor then subscribes to the image cache when the
 * description holds a network address. The subscription lasts as long as the element.
 */
#include "Tallik/Chat/Messages/UserAvatarElement.h"

#include "TKD/Nic/NICImage.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Chat/ChatAvatar.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "TallikUtils/TextUtils.h"

#include <QImage>
#include <QPainter>

namespace Tallik::Chat::Messages {

UserAvatarElement::UserAvatarElement(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazUser> user,
                                     TKD::TkdAvatarInfo info, double side, Widgets::Avatar2::Style style,
                                     bool withStatus)
    : m_ctx(ctx),
      m_user(std::move(user)),
      m_info(std::move(info)),
      m_side(side),
      m_style(std::move(style)),
      m_withStatus(withStatus)
{
    // Other kinds of address start no load, so picture() stays null for them.
    if (Widgets::PictureSources::isNetworkAddress(m_info.url)) {
        m_nic = TKD::Nic::NICImage::getImage(ctx, m_info.url);
        if (m_nic) m_nic->addClient(*this);
    }
}

UserAvatarElement::~UserAvatarElement()
{
    // Pairs with addClient in the constructor, so the image keeps no pointer to a destroyed
    // element.
    if (m_nic) m_nic->removeClient(*this);
}

std::unique_ptr<UserAvatarElement> UserAvatarElement::make(TKD::UiContext& ctx,
                                                           const std::shared_ptr<TKD::Zaz::ZazUser>& user,
                                                           const QString& name, uint64_t uid, double side,
                                                           Widgets::Avatar2::Style style, bool withStatus)
{
    TKD::TkdAvatarInfo info;
    if (user) {
        info = Widgets::UserAvatar::avatarInfo(*user);
        // A user's own initials win; the row's name only fills in when they are empty.
        if (info.initials.isEmpty()) info.initials = TallikUtils::TextUtils::extractInitials(name);
    } else {
        info.initials = name.isEmpty() ? QString() : TallikUtils::TextUtils::extractInitials(name);
        info.isTallik = true;
        // The remainder keeps the index within the default pictures and gives the same uid the
        // same picture in each row.
        info.defaultIndex = int(uid % Widgets::UserAvatar::kDefaultPictures);
    }
    return std::make_unique<UserAvatarElement>(ctx, user, std::move(info), side, std::move(style), withStatus);
}

bool UserAvatarElement::showsStatus() const
{
    return m_withStatus && m_user && (m_user->flags() & TKD::Zaz::ZazUser::kPresenceKnown);
}

const QImage* UserAvatarElement::picture() const
{
    return m_nic && !m_nic->image().isNull() ? &m_nic->image() : nullptr;
}

QSizeF UserAvatarElement::layout(double)
{
    // The offered width is ignored: the size comes from the style's frame around the fixed side.
    const Widgets::Avatar2::Frame frame =
        Widgets::Avatar2::frameOf(m_style, m_info.isTallik, m_side, m_side, false);
    setSize(frame.outer);
    return frame.outer;
}

void UserAvatarElement::paint(QPainter& painter) const
{
    // Passing a null user leaves the painter no presence to show.
    ChatAvatar::paintUser(m_ctx, painter, QPointF(), m_withStatus ? m_user.get() : nullptr, m_info, m_side, m_side,
                          m_style, picture());
}

} // namespace Tallik::Chat::Messages
