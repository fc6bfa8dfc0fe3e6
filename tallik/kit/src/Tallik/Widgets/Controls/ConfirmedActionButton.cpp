#include "Tallik/Widgets/Controls/ConfirmedActionButton.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace Tallik::Widgets {

ConfirmedActionButton::ConfirmedActionButton(TKD::UiContext& ctx, ConfirmedActionOptions options, QWidget* parent)
    : TappableWidget([this] { clicked(); }, parent),
      m_ctx(ctx),
      m_scheduler(ctx.scheduler()),
      m_options(std::move(options)),
      m_fade(ctx.scheduler(), kFadeMs, 1.0, [this] {
          if (isVisible()) update();
      })
{
    const QSizeF box =
        m_options.round ? QSizeF(m_options.size, m_options.size) : QSizeF(m_options.iconWidth, m_options.iconHeight);
    setFixedSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
    TooltipOwner::withText(ctx, this, m_options.tooltip);
}

ConfirmedActionButton::~ConfirmedActionButton()
{
    m_scheduler.cancel(m_timer);
}

void ConfirmedActionButton::clicked()
{
    if (m_confirmed) return;
    const QPointer<ConfirmedActionButton> self(this);
    if (m_options.onClick) {
        auto onClick = m_options.onClick;
        onClick();
    }
    if (!self) return;
    m_confirmed = true;
    m_fade.animateTo(1);
    // A hidden button (another tab on top) comes back to its icon too; a destroyed one has
    // cancelled the timer.
    m_timer = m_scheduler.after(kConfirmedMs, [this] {
        m_timer = 0;
        m_confirmed = false;
        m_fade.animateTo(0);
    });
}

void ConfirmedActionButton::paintLook(QPainter& p, bool confirmed, double opacity)
{
    if (opacity <= 0) return;
    p.save();
    p.setOpacity(opacity);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_options.round) {
        p.setPen(Qt::NoPen);
        p.setBrush(confirmed ? m_options.confirmedBackgroundColor : m_options.backgroundColor);
        p.drawEllipse(QRectF(0, 0, m_options.size, m_options.size));
    }
    QRectF icon(0, 0, m_options.iconWidth, m_options.iconHeight);
    icon.moveCenter(box.center());
    TintedIcon::paint(m_ctx, p, icon, confirmed ? m_options.confirmedIcon : m_options.icon,
                      confirmed ? m_options.confirmedIconColor : m_options.iconColor);
    p.restore();
}

void ConfirmedActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double f = m_fade.value();
    paintLook(p, false, 1 - f);
    paintLook(p, true, f);
}

} // namespace Tallik::Widgets
