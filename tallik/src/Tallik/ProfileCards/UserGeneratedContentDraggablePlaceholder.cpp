/*
 * Holds a dragged card's place: the card stays in the layout but draws nothing, and the box is
 * painted behind it.
 */
#include "Tallik/ProfileCards/UserGeneratedContentDraggablePlaceholder.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

UserGeneratedContentDraggablePlaceholder::UserGeneratedContentDraggablePlaceholder(QWidget* card, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("ugcDragPlaceholder");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(card);
    // Zero opacity is used because a hidden widget would drop out of the layout and the box would
    // lose its size. The card owns the effect.
    auto* hidden = new QGraphicsOpacityEffect(card);
    hidden->setOpacity(0);
    card->setGraphicsEffect(hidden);
}

void UserGeneratedContentDraggablePlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Widgets::KitColors::lightGreyFill));
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

} // namespace Tallik::ProfileCards
