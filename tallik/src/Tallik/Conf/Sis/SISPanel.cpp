/*
 * Draws a picture over a label in a clickable rounded box, and runs the given action when the left
 * button is released inside it.
 */
#include "Tallik/Conf/Sis/SISPanel.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Conf::Sis {

using namespace Tallik::Widgets;

SISPanel::SISPanel(QWidget* picture, const QString& label, bool selected, std::function<void()> onClick,
                   QWidget* parent)
    : QWidget(parent), m_label(label), m_selected(selected), m_onClick(std::move(onClick))
{
    setObjectName("sis.panel");
    setCursor(Qt::PointingHandCursor);
    setMaximumHeight(131);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addWidget(picture, 0, Qt::AlignHCenter);
    QLabel* text = KitLabel::make(label, KitFont::semibold(14), QColor::fromRgba(KitColors::darkText));
    text->setAlignment(Qt::AlignCenter);
    v->addWidget(text);
}

void SISPanel::setSelected(bool selected)
{
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

void SISPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = m_selected ? 2 : 1;
    p.setPen(QPen(QColor::fromRgba(m_selected ? KitColors::accent : KitColors::lineGrey), w));
    p.setBrush(Qt::NoBrush);
    // The path lies 1 inside each edge because a pen of width 2 reaches 1 to either side of it: in
    // a panel 156 wide the path runs from 1 to 155 and the stroke from 0 to 156, so nothing is
    // clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void SISPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // letting go outside the panel cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
}

} // namespace Tallik::Conf::Sis
