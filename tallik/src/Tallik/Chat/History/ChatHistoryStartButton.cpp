/*
 * Draws a round button and, beside it in the parent, its unread badge; a tap on either ends in
 * tap(). Animation steps set m_size, anchorAt sets m_corner and setUnread makes, updates or drops
 * the badge, and relayout then works out the geometry of both widgets from these values. The badge
 * is a child of the parent widget, so without a parent none is made.
 */
#include "Tallik/Chat/History/ChatHistoryStartButton.h"

#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"

#include <QGraphicsDropShadowEffect>

#include <cmath>

namespace Tallik::Chat::History {

ChatHistoryStartButton::ChatHistoryStartButton(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onTap(std::move(onTap))
{
    setObjectName("scrollToStartButton");
    setAttribute(Qt::WA_TranslucentBackground);
    auto icon = [&ctx = m_ctx](QPainter& p, const QRectF& r) {
        // The icon keeps its share of the circle while the button grows.
        const double s = kIconSize * r.width() / kSize;
        // In a 40 px circle the icon is 30 px wide, in a 20 px one 15 px.
        Widgets::TintedIcon::paint(ctx, p, QRectF(r.center() - QPointF(s / 2, s / 2), QSizeF(s, s)),
                                   "assets/img/chevron-down.svg", QColor(Qt::white));
    };
    m_button = new Widgets::RoundLink(
        kSize, QColor::fromRgba(kColor), icon, [this] { tap(); }, false, this);
    const Widgets::RoundBox::Shadow shadow = Widgets::RoundBox::dialogShadow();
    auto* effect = new QGraphicsDropShadowEffect(this);
    effect->setColor(QColor::fromRgba(kShadowColor));
    effect->setBlurRadius(shadow.blur);
    effect->setOffset(0, 0);
    setGraphicsEffect(effect);
    m_animation.setDuration(kAnimationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applySize(v.toDouble()); });
    applySize(0);
}

void ChatHistoryStartButton::tap()
{
    const auto onTap = m_onTap; // the history may rebuild under the tap
    if (onTap) onTap();
}

void ChatHistoryStartButton::setTargetSize(double size)
{
    // Compared with the target, not the drawn size, so asking again for the same end does not
    // restart a running animation.
    if (size == m_target) return;
    m_target = size;
    m_animation.stop();
    // Starting from the drawn size avoids a jump: turned back at 25 px, the button shrinks from 25
    // to 0.
    m_animation.setStartValue(m_size);
    m_animation.setEndValue(size);
    m_animation.start();
}

void ChatHistoryStartButton::setUnread(int count)
{
    // An equal count still goes on while its badge is missing, as after a call made without a
    // parent.
    if (count == m_unread && (m_badge != nullptr) == (count > 0)) return;
    m_unread = count;
    if (count > 0 && m_badge) {
        // A new count shows in the same badge, so a press or the pointer on it stays.
        m_badge->setAlerts(count);
    } else if (count > 0 && parentWidget()) {
        m_badge = new Widgets::UnreadBadge(count, parentWidget());
        Widgets::Link::attach(m_badge, {[this] { tap(); }, nullptr, false, nullptr, nullptr});
    } else {
        delete m_badge;
        m_badge = nullptr;
    }
    relayout();
}

void ChatHistoryStartButton::anchorAt(QPoint bottomRight)
{
    m_corner = bottomRight;
    relayout();
}

void ChatHistoryStartButton::applySize(double size)
{
    m_size = size;
    relayout();
}

void ChatHistoryStartButton::relayout()
{
    const int s = int(std::lround(m_size));
    // With the corner at (380, 590) and s at 40 the button starts at (340, 550) and a 20 x 16
    // badge at (350, 542).
    setGeometry(m_corner.x() - s, m_corner.y() - s, s, s);
    m_button->setFixedSize(s, s);
    setVisible(s > 0);
    if (m_badge) {
        const QSize b = m_badge->size();
        m_badge->move(m_corner.x() - s / 2 - b.width() / 2, m_corner.y() - s - b.height() / 2);
        m_badge->setVisible(s > 0);
        m_badge->raise();
    }
    update();
}

} // namespace Tallik::Chat::History
