/*
 * Turns a name and a user id into a square paint element whose look is settled when it is made.
 * The choice between initials and the default picture falls once, up front, and the paint closures
 * keep their own copies of the initials, brush, radius or style, so a changed name needs a new
 * element.
 */
#include "Tallik/Chat/Messages/AvatarElement.h"

#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "TallikUtils/TextUtils.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Chat::Messages {

std::unique_ptr<PaintElement> AvatarElement::make(TKD::UiContext& ctx, const QString& name, uint64_t uid, double size,
                                                  double radius)
{
    // A name that isn't empty may still give no initials, so the branch below tests the result and
    // not the name.
    const QString initials = name.isEmpty() ? QString() : TallikUtils::TextUtils::extractInitials(name).toUpper();
    if (initials.isEmpty()) {
        // The default picture of an empty avatar description, as the kit's avatar tile draws it.
        Widgets::Avatar2::Style style;
        style.borderRadius = radius;
        // The closure keeps the context by reference, so the context must outlive the element.
        return std::make_unique<PaintElement>(QSizeF(size, size), [&ctx, style](QPainter& p, const QSizeF& s) {
            Widgets::Avatar2::paintDefault(ctx, p, QPointF(0, 0), TKD::TkdAvatarInfo{}, s.height(), s.width(), style);
        });
    }
    // The user's default picture ground, as the user's avatar elsewhere (chats list, header) has it.
    const QBrush ground(Widgets::Avatar2::bgColor(int64_t(uid % Widgets::UserAvatar::kDefaultPictures)));
    return std::make_unique<PaintElement>(QSizeF(size, size), [initials, ground, radius](QPainter& p,
                                                                                         const QSizeF& s) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), s), radius, radius);
        p.fillPath(path, ground);
        p.setPen(Qt::white);
        // The letters scale with the tile: a height of 40 gives 16 px, and 36 gives 14 px, as 14.4
        // is cut.
        p.setFont(Widgets::KitFont::semibold(int(s.height() * 0.4)));
        p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, initials);
    });
}

} // namespace Tallik::Chat::Messages
