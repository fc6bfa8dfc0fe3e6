#include "Tallik/Chat/Elements/Element.h"

#include <QPainter>
#include <QWidget>

namespace Tallik::Chat::Elements {

Element::~Element() = default;

void Element::paint(QPainter& painter) const
{
    paintChildren(painter);
}

void Element::paintChildren(QPainter& painter) const
{
    for (const auto& child : m_children) {
        painter.save();
        painter.translate(child->pos());
        child->paint(painter);
        painter.restore();
    }
}

Element& Element::add(std::unique_ptr<Element> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

QPointF Element::rootPos() const
{
    QPointF p = m_pos;
    for (const Element* e = m_parent; e; e = e->m_parent) p += e->m_pos;
    return p;
}

ElementHost* Element::host() const
{
    const Element* e = this;
    while (e->m_parent) e = e->m_parent;
    return e->m_host;
}

void Element::setInteraction(Interaction interaction)
{
    m_interaction = std::make_unique<Interaction>(std::move(interaction));
}

Element* Element::hitTest(QPointF point)
{
    if (!QRectF(QPointF(0, 0), m_size).contains(point)) return nullptr;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (Element* hit = (*it)->hitTest(point - (*it)->pos())) return hit;
    }
    return m_interaction && hitsSelf(point) ? this : nullptr;
}

bool Element::hitsSelf(QPointF) const
{
    return true;
}

void Element::repaint() const
{
    if (ElementHost* h = host()) h->requestRepaint(*this);
}

void Element::relayout() const
{
    if (ElementHost* h = host()) h->requestRelayout(*this);
}

bool ElementHost::isShownInWindow(const QWidget& widget)
{
    const QWidget* window = widget.window();
    return widget.isVisible() && !window->isMinimized() && !widget.visibleRegion().isEmpty();
}

} // namespace Tallik::Chat::Elements
