/*
 * Lays out an icon and a fading text in a centred row and paints a press ripple beneath them. Two
 * animations drive the ripple: m_spread scales its radius and m_fade its opacity, and both ask for
 * a repaint through their callbacks. A press restarts the spread at full opacity; the release
 * starts the fade, and once that reaches 0 the radius is 0 too and paintEvent leaves the ripple
 * out.
 */
#include "Tallik/Widgets/Controls/InkButton.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

InkButton::InkButton(TKD::UiContext& ctx, const QString& text, const QString& icon, std::function<void()> onTap,
                     QWidget* parent)
    : TappableWidget(std::move(onTap), parent),
      m_spread(ctx.scheduler(), kSpreadMs, 1.0, [this] { update(); }),
      m_fade(ctx.scheduler(), kFadeMs, 1.0, [this] { update(); })
{
    const QRgb blue = KitColors::selectionBlue;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(new AssetIcon(ctx, icon, QSize(16, 16), QColor::fromRgba(blue)));
    auto* label = new FadeText(text, {14, QFont::DemiBold, blue});
    label->setObjectName("text");
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(label, 0);
    row->addStretch(1);
}

void InkButton::mousePressEvent(QMouseEvent* event)
{
    TappableWidget::mousePressEvent(event);
    if (isTappable() && event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_centre = event->position();
        // Set back to 0 first, or a second press would start from the radius the last ripple
        // reached.
        m_spread.setValue(0);
        m_spread.animateTo(1);
        m_fade.setValue(1);
        update();
    }
}

void InkButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        // The ripple spreads on to the whole button as it fades.
        m_spread.animateTo(1);
        m_fade.animateTo(0);
    }
    m_pressed = false;
    update();
    // The base class was given onTap, so it gets the release last, when the members are settled
    // and nothing here is touched afterwards.
    TappableWidget::mouseReleaseEvent(event);
}

double InkButton::fullRadius() const
{
    double far = 0;
    // The farthest corner decides, so that a full spread covers the button from any point. A press
    // at (20, 10) on a 100 x 70 button is farthest from (100, 70): hypot(80, 60) = 100.
    for (const QPointF corner : {QPointF(0, 0), QPointF(width(), 0), QPointF(0, height()), QPointF(width(), height())})
        far = std::max(far, std::hypot(corner.x() - m_centre.x(), corner.y() - m_centre.y()));
    return far;
}

double InkButton::rippleRadius() const
{
    return m_fade.value() > 0 ? fullRadius() * m_spread.value() : 0;
}

void InkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line = QColor::fromRgba(KitColors::lightAccent);
    p.setPen(QPen(line, 1));
    p.setBrush(m_pressed ? QBrush(line) : QBrush(Qt::transparent));
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole line inside the
    // widget.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(outline, kRadius, kRadius);
    if (const double r = rippleRadius(); r > 0) {
        QPainterPath clip;
        clip.addRoundedRect(outline, kRadius, kRadius);
        // The circle grows past the edges on its way to the farthest corner; the clip keeps it
        // within the rounded outline.
        p.setClipPath(clip);
        QColor splash = QColor::fromRgba(KitColors::selectionBlue);
        splash.setAlphaF(0.25 * m_fade.value());
        p.setPen(Qt::NoPen);
        p.setBrush(splash);
        p.drawEllipse(m_centre, r, r);
    }
}

} // namespace Tallik::Widgets
