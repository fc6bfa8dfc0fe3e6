/*
 * Paints a fixed-size rounded tile with an icon in its middle and leaves the mouse work and the
 * cursor to a Link attached in the constructor, so painting is the one event handled here.
 */
#include "Tallik/Widgets/Controls/IconTileButton.h"

#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QPainter>

namespace Tallik::Widgets {

IconTileButton::IconTileButton(TKD::UiContext& ctx, Look look, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_look(std::move(look))
{
    setFixedSize(m_look.size, m_look.size);
    Link::Options link;
    link.onTap = std::move(onTap);
    Link::attach(this, std::move(link));
}

void IconTileButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_look.fill));
    p.drawRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
    const qreal s = m_look.iconSize;
    // With the default look (size 24, icon 14) the icon starts at (24 - 14) / 2 = 5 on both axes.
    const QRectF icon((width() - s) / 2.0, (height() - s) / 2.0, s, s);
    TintedIcon::paint(m_ctx, p, icon, "assets/img/" + m_look.asset + ".svg", m_look.tint);
}

} // namespace Tallik::Widgets
