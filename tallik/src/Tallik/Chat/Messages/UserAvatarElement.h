#pragma once
// Tallik::Chat::Messages::UserAvatarElement: a user's avatar in a history row, as the user's avatar
// tile elsewhere: the picture from the window's network image cache (https addresses only) over the
// default picture of the description while it loads, the border of the style and, when asked for and
// the user's presence is known, the status dot overhanging the bottom-right corner. A user that the users list
// does not know gets the default picture of its description.
// Thread: the UI thread of its window.
#include "TKD/Nic/NICImageClient.h"
#include "TKD/TkdAvatarInfo.h"
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"

#include <QSizeF>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Nic {
class NICImage;
}
namespace TKD::Zaz {
class ZazUser;
}

namespace Tallik::Chat::Messages {

class UserAvatarElement : public Elements::Element, public TKD::Nic::NICImageClient {
public:
    // user may be null: the default picture of info. withStatus: the dot when the presence is known.
    UserAvatarElement(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazUser> user, TKD::TkdAvatarInfo info,
                      double side, Widgets::Avatar2::Style style, bool withStatus);
    ~UserAvatarElement() override;

    // The user's tile: its description from the user (none: the default picture with initials of name).
    static std::unique_ptr<UserAvatarElement> make(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazUser>& user,
                                                   const QString& name, uint64_t uid, double side,
                                                   Widgets::Avatar2::Style style, bool withStatus = true);

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    const TKD::TkdAvatarInfo& info() const { return m_info; }
    const Widgets::Avatar2::Style& style() const { return m_style; }
    bool showsStatus() const;
    // The picture drawn now, or null while there is none.
    const QImage* picture() const;

    double clientWidth() const override { return m_side; }
    double clientHeight() const override { return m_side; }
    void _update() override { repaint(); }

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazUser> m_user;
    TKD::TkdAvatarInfo m_info;
    double m_side;
    Widgets::Avatar2::Style m_style;
    bool m_withStatus;
    std::shared_ptr<TKD::Nic::NICImage> m_nic;
};

} // namespace Tallik::Chat::Messages
