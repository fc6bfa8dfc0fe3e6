/*
 * Lays one child out under an even margin, hangs the soft shadow on the widget as a graphics
 * effect and paints the white face itself; the tap callback goes straight to the base class.
 */
#include "Tallik/Widgets/Layout/PanelCard.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Widgets {

PanelCard::PanelCard(QWidget* child, bool padded, std::function<void()> onClick, QWidget* parent)
    : TappableWidget(std::move(onClick), parent), m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    const int pad = padded ? kPadding : 0;
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
    auto* soft = new QGraphicsDropShadowEffect(this);
    soft->setBlurRadius(26);
    soft->setOffset(0, 2);
    soft->setColor(QColor::fromRgba(kShadow));
    setGraphicsEffect(soft);
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kShadow), 1));
    p.setBrush(Qt::white);
    // Insetting by half the pen's width keeps the whole 1 px outline inside the widget, where it
    // would otherwise be cut in half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace Tallik::Widgets
