/*
 * Paints a card's frame and fades its border with a scheduler timer. setHighlighted stores the
 * present strength and restarts the count, each tick adds kFrameMs, and paintEvent asks
 * borderLevel for the blend. A nonzero m_timer is what marks a fade in progress, so stopping the
 * timer also settles the border at its target.
 */
#include "Tallik/Contacts/ContactCardItemContainer.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Contacts {

using Widgets::KitColors::cardShadow;

ContactCardItemContainer::ContactCardItemContainer(bool highlighted, QWidget* child, QWidget* parent)
    : QWidget(parent), m_highlighted(highlighted)
{
    setObjectName("cardItem");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor::fromRgba(cardShadow));
    setGraphicsEffect(shadow);
}

ContactCardItemContainer::~ContactCardItemContainer()
{
    stopChange();
}

void ContactCardItemContainer::stopChange()
{
    // m_ctx stays null until the first setHighlighted, so a card that never changed has nothing to
    // cancel.
    if (m_timer && m_ctx) m_ctx->scheduler().cancel(m_timer);
    m_timer = 0;
}

void ContactCardItemContainer::setHighlighted(TKD::UiContext& ctx, bool highlighted)
{
    if (highlighted == m_highlighted) return;
    // Read before the timer and the target change, since borderLevel depends on both: a fade
    // turned back at 0.4 goes on from 0.4 without a jump.
    const double from = borderLevel();
    stopChange();
    m_ctx = &ctx;
    m_highlighted = highlighted;
    m_from = from;
    m_elapsedMs = 0;
    QPointer<ContactCardItemContainer> self(this);
    m_timer = ctx.scheduler().every(kFrameMs, [self] {
        if (!self) return;
        // With 16 ms steps the 16th tick would reach 256; it is capped at 250 and ends the fade.
        self->m_elapsedMs = std::min(kChangeMs, self->m_elapsedMs + kFrameMs);
        if (self->m_elapsedMs >= kChangeMs) self->stopChange();
        self->update();
    });
    update();
}

double ContactCardItemContainer::borderLevel() const
{
    const double target = m_highlighted ? 1 : 0;
    if (!m_timer) return target;
    const double t = std::clamp(double(m_elapsedMs) / kChangeMs, 0.0, 1.0);
    // Fading in from 0, 80 ms of 250 give 0.32.
    return m_from + (target - m_from) * t;
}

void ContactCardItemContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by 1 because the 2 px pen straddles the path; the outer half would otherwise be cut
    // off.
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
    p.fillPath(path, Qt::white);
    const double level = borderLevel();
    if (level <= 0) return;
    QColor border = QColor::fromRgba(Widgets::KitColors::accent);
    border.setAlphaF(border.alphaF() * level);
    p.strokePath(path, QPen(border, 2));
}

} // namespace Tallik::Contacts
