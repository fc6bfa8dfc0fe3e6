/*
 * Wraps a child widget in a painted card: build reserves a margin around the child, and paintEvent
 * draws the shadow into the outer part of it.
 */
#include "Tallik/ESign/ElevatedContainer.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::ESign {

ElevatedContainer* ElevatedContainer::build(QWidget* child, QWidget* parent)
{
    auto* card = new ElevatedContainer(parent);
    auto* l = new QVBoxLayout(card);
    // The margins add up to 19 at the sides and 13 at top and bottom, counted from the widget's
    // edge.
    l->setContentsMargins(16 + kShadow, 10 + kShadow, 16 + kShadow, 10 + kShadow);
    l->addWidget(child);
    return card;
}

void ElevatedContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // A wide faint layer and a tight one just under the card.
    p.setBrush(QColor(23, 43, 77, 14));
    // Layers are painted from back to front. This one reaches 3 below the card, exactly kShadow; a
    // larger offset would be cut off at the widget's edge.
    p.drawRoundedRect(card.adjusted(-2, -1, 2, 3), kRadius + 2, kRadius + 2);
    p.setBrush(QColor(23, 43, 77, 24));
    p.drawRoundedRect(card.adjusted(-0.5, 0, 0.5, 1.5), kRadius, kRadius);
    p.setBrush(QColor::fromRgba(Widgets::KitColors::white));
    p.drawRoundedRect(card, kRadius, kRadius);
}

} // namespace Tallik::ESign
