/*
 * Wraps a control and lays a red dot over its top right corner while the update service reports an
 * update. The constructor adopts the control, builds the dot, subscribes to the service and calls
 * refresh for the first state. Later notifications run the same refresh, and the destructor
 * unsubscribes.
 */
#include "Tallik/Widgets/Badges/UpdateBadge.h"

#include "TKD/TkdUpdateService.h"
#include "Tallik/Widgets/Avatars/AvatarPaint.h"
#include "Tallik/Widgets/Avatars/AvatarTileView.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPointer>

namespace Tallik::Widgets {

UpdateBadge::UpdateBadge(TKD::UiContext& ctx, QWidget* decorated, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_decorated(decorated)
{
    setObjectName("updateBadge");
    setAttribute(Qt::WA_TranslucentBackground);
    decorated->setParent(this);
    decorated->move(0, 0);
    // Measured once, so the control needs its final size beforehand; at 40 px wide the dot lands
    // at x = 40 - 5 - 14 = 21.
    setFixedSize(decorated->size());
    m_dot = new AvatarTileView(
        QSizeF(kDot, kDot),
        [](QPainter& p, const QRectF& r) {
            AvatarPaint::fillRounded(p, r, kDot / 2.0, QColor::fromRgba(KitColors::red));
        },
        this);
    m_dot->setObjectName("updateDot");
    m_dot->move(width() - kInset - kDot, kInset);
    if (onTap) {
        Link::Options link;
        link.onTap = std::move(onTap);
        Link::attach(m_dot, std::move(link));
    }
    // The guarded pointer turns a notification that outlives the badge into a no-op.
    QPointer<UpdateBadge> self(this);
    m_listener = TKD::TkdUpdateService::instance(ctx).addListener([self] {
        if (self) self->refresh();
    });
    refresh();
}

UpdateBadge::~UpdateBadge()
{
    TKD::TkdUpdateService::instance(m_ctx).removeListener(m_listener);
}

void UpdateBadge::refresh()
{
    m_dot->setVisible(TKD::TkdUpdateService::instance(m_ctx).isHaveUpdateUp());
    m_dot->raise();
    if (isVisible()) update();
}

} // namespace Tallik::Widgets
