/*
 * Paints a fixed-size rounded rectangle with centred text and leaves clicks to Link, so the dimmed
 * flag touches the fill and nothing else.
 */
#include "Tallik/Widgets/Controls/ButtonWidget.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Widgets {

ButtonWidget::ButtonWidget(const QString& text, bool dimmed, int width, int height, qreal radius,
                           std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_text(text), m_dimmed(dimmed), m_radius(radius)
{
    setObjectName("buttonWidget");
    setFixedSize(width, height);
    Link::attach(this, {std::move(onTap), nullptr, false, nullptr, nullptr});
}

QColor ButtonWidget::fill() const
{
    // m_dimmed is set at construction and not changed afterwards, so the fill is constant for the
    // widget's life.
    return QColor::fromRgba(m_dimmed ? KitColors::dimmedAccent : KitColors::accent);
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // The fill goes down before the text, which would otherwise be covered.
    p.fillPath(path, fill());
    p.setFont(KitFont::semibold(18));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace Tallik::Widgets
