/*
 * Fills and optionally strokes a rounded shape around one centred child, while an attached Link
 * handles the taps and the cursor. Mouse events the child ignores propagate to this widget, where
 * the link's filter sees them.
 */
#include "Tallik/Widgets/Controls/OvalLink.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace Tallik::Widgets {

OvalLink::OvalLink(std::optional<int> width, int height, QColor color, QWidget* child, std::function<void()> onTap,
                   bool disabled, QWidget* parent)
    : QWidget(parent), m_color(color)
{
    if (width)
        setFixedSize(*width, height);
    else {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child, 0, Qt::AlignCenter);
    m_link = Link::attach(this, {std::move(onTap), nullptr, disabled, nullptr, nullptr});
}

void OvalLink::setColor(QColor color)
{
    if (m_color == color) return;
    m_color = color;
    update();
}

void OvalLink::setBorder(QColor color, qreal width)
{
    m_border = color;
    m_borderWidth = width;
    update();
}

void OvalLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the path, so half its width is kept free on each side.
    const qreal inset = m_borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Capped at half the inset height: at height 40 with a border of 2, the default of 20 becomes
    // 19.
    const qreal radius = std::min(m_radius.value_or(height() / 2.0), r.height() / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, m_color);
    if (m_borderWidth > 0) p.strokePath(path, QPen(m_border, m_borderWidth));
}

} // namespace Tallik::Widgets
