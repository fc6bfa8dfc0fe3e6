#include "Tallik/Chat/Messages/AvatarElement.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "TallikUtils/TextUtils.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Chat::Messages {

std::unique_ptr<PaintElement> AvatarElement::make(TKD::UiContext& ctx, const QString& name, uint64_t uid, double size,
                                                  double radius)
{
    // The user's default picture ground, as the user's avatar elsewhere (chats list, header) has it.
    const QString initials = name.isEmpty() ? QString() : TallikUtils::TextUtils::extractInitials(name).toUpper();
    const QBrush ground = initials.isEmpty()
                              ? QBrush(QColor(Widgets::KitColors::divider))
                              : QBrush(Widgets::Avatar2::bgColor(int64_t(uid % Widgets::UserAvatar::kDefaultPictures)));
    return std::make_unique<PaintElement>(QSizeF(size, size), [&ctx, initials, ground, radius](QPainter& p,
                                                                                               const QSizeF& s) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), s), radius, radius);
        p.fillPath(path, ground);
        if (initials.isEmpty()) {
            const double inset = s.width() / 4;
            Style::AssetStore::of(ctx).paint(p, QRectF(QPointF(0, 0), s).adjusted(inset, inset, -inset, -inset),
                                             QStringLiteral("assets/img/user-fat.svg"), QColor(Qt::white));
            return;
        }
        p.setPen(Qt::white);
        p.setFont(Widgets::KitFont::semibold(int(s.height() * 0.4)));
        p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, initials);
    });
}

} // namespace Tallik::Chat::Messages
