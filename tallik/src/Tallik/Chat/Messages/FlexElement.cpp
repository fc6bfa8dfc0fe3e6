/*
 * Measures and places children along a row or a column, all within one call of layout(). add()
 * appends a slot for each child in step with the base class's child list, and layout() pairs the
 * two by index, so a child added past it would have no slot. Fixed sizes are settled before shares
 * and cross positions, because both depend on them.
 */
#include "Tallik/Chat/Messages/FlexElement.h"

#include <algorithm>

namespace Tallik::Chat::Messages {

namespace {
double placed(FlexElement::Align a, double room)
{
    switch (a) {
    case FlexElement::Align::center: return room / 2;
    case FlexElement::Align::end: return room;
    default: return 0;
    }
}
} // namespace

Elements::Element& FlexElement::add(std::unique_ptr<Element> child, Align cross, bool flexible)
{
    m_slots.push_back({cross, flexible});
    return Element::add(std::move(child));
}

QSizeF FlexElement::layout(double width)
{
    const size_t n = m_children.size();
    const double gaps = n > 1 ? m_spacing * double(n - 1) : 0;
    if (m_axis == Axis::column) {
        double w = 0, y = 0;
        for (size_t i = 0; i < n; ++i) {
            if (m_slots[i].cross == Align::stretch) continue;
            w = std::max(w, m_children[i]->layout(width).width());
        }
        if (m_fill) w = std::max(w, width);
        for (size_t i = 0; i < n; ++i)
            if (m_slots[i].cross == Align::stretch) m_children[i]->layout(w);
        for (size_t i = 0; i < n; ++i) {
            Element& c = *m_children[i];
            c.setPos({placed(m_slots[i].cross, w - c.size().width()), y});
            y += c.size().height() + m_spacing;
        }
        // Drops the spacing added after the last child; an empty column has height 0.
        setSize({w, n ? y - m_spacing : 0});
        return size();
    }
    double fixed = gaps;
    int flexible = 0;
    for (size_t i = 0; i < n; ++i) {
        if (m_slots[i].flexible) {
            ++flexible;
            continue;
        }
        // Gaps and earlier fixed children are already taken off; once nothing is left, a child is
        // laid out at 0, not at a negative width.
        fixed += m_children[i]->layout(std::max(0.0, width - fixed)).width();
    }
    // Width 300, spacing 10, one fixed child of 80 and two flexible ones: fixed is 20 + 80 = 100,
    // so the share is 100.
    const double share = flexible ? std::max(0.0, width - fixed) / flexible : 0;
    double total = gaps, h = 0;
    for (size_t i = 0; i < n; ++i) {
        if (m_slots[i].flexible) m_children[i]->layout(share);
        total += m_children[i]->size().width();
        h = std::max(h, m_children[i]->size().height());
    }
    const double w = m_fill ? std::max(width, total) : total;
    double x = m_fill ? placed(m_main, w - total) : 0;
    for (size_t i = 0; i < n; ++i) {
        Element& c = *m_children[i];
        c.setPos({x, placed(m_slots[i].cross, h - c.size().height())});
        x += c.size().width() + m_spacing;
    }
    setSize({w, h});
    return size();
}

} // namespace Tallik::Chat::Messages
