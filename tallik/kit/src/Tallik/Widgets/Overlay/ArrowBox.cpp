/*
 * Lays out one content widget inside a decorated box and paints the box behind it. The constructor
 * and setDecoration both go through applyMargins, so the content stays within the body that
 * paintEvent draws into boxRect.
 */
#include "Tallik/Widgets/Overlay/ArrowBox.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Widgets {

ArrowBox::ArrowBox(QWidget* content, ArrowBoxDecoration decoration, int innerPadding, QWidget* parent)
    : QWidget(parent), m_decoration(std::move(decoration)), m_inner(innerPadding)
{
    setObjectName("arrowBox");
    setAttribute(Qt::WA_NoSystemBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
    // Needs the layout created above, since applyMargins reaches it through layout().
    applyMargins();
}

void ArrowBox::applyMargins()
{
    // With the arrow on top and an inner padding of 6, the top margin is 10 + 6 + 0 = 16, and each
    // other side gets 0 + 6 + 8 = 14.
    const QMargins m = m_decoration.padding() + QMargins(m_inner, m_inner, m_inner, m_inner) + shadowMargins();
    layout()->setContentsMargins(m);
}

QMargins ArrowBox::shadowMargins(const ArrowBoxDecoration& decoration)
{
    const QMargins arrow = decoration.padding();
    auto side = [](int arrowSide) { return arrowSide > 0 ? 0 : kShadowMargin; };
    return {side(arrow.left()), side(arrow.top()), side(arrow.right()), side(arrow.bottom())};
}

QMargins ArrowBox::shadowMargins() const
{
    return shadowMargins(m_decoration);
}

void ArrowBox::setDecoration(ArrowBoxDecoration decoration)
{
    m_decoration = std::move(decoration);
    applyMargins();
    update();
}

QRectF ArrowBox::boxRect() const
{
    const QMargins m = shadowMargins();
    return QRectF(rect()).adjusted(m.left(), m.top(), -m.right(), -m.bottom());
}

void ArrowBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_decoration.paint(p, boxRect());
}

void ArrowBox::enterEvent(QEnterEvent*)
{
    if (onEnter) onEnter();
}

void ArrowBox::leaveEvent(QEvent*)
{
    if (onLeave) onLeave();
}

} // namespace Tallik::Widgets
