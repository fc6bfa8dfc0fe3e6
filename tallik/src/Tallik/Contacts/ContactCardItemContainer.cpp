#include "Tallik/Contacts/ContactCardItemContainer.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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

void ContactCardItemContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
    p.fillPath(path, Qt::white);
    if (m_highlighted) p.strokePath(path, QPen(QColor::fromRgba(Widgets::KitColors::accent), 2));
}

} // namespace Tallik::Contacts
