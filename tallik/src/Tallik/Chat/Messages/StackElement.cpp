/*
 * Lays children over a base child that alone decides the size.
 */
#include "Tallik/Chat/Messages/StackElement.h"

namespace Tallik::Chat::Messages {

StackElement::StackElement(std::unique_ptr<Element> base)
{
    add(std::move(base));
    // An empty place for the base keeps m_places in step with m_children, so index i means the
    // same child in both. Index 0 is never called.
    m_places.emplace_back();
}

Elements::Element& StackElement::over(std::unique_ptr<Element> child, Place place)
{
    m_places.push_back(std::move(place));
    return add(std::move(child));
}

QSizeF StackElement::layout(double width)
{
    const QSizeF base = m_children.front()->layout(width);
    m_children.front()->setPos({0, 0});
    for (size_t i = 1; i < m_children.size(); ++i) {
        const QSizeF own = m_children[i]->layout(width);
        m_children[i]->setPos(m_places[i](base, own));
    }
    setSize(base);
    return size();
}

} // namespace Tallik::Chat::Messages
