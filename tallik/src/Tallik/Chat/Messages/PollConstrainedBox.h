#pragma once
// Tallik::Chat::Messages::PollConstrainedBox: one child laid out within width bounds: at most
// maxWidth and at most fraction of the width given, at least minWidth when the child is narrower
// (never past the width given). Poll columns, invoice texts and payment descriptions use it.
#include "Tallik/Chat/Elements/Element.h"

#include <algorithm>

namespace Tallik::Chat::Messages {

class PollConstrainedBox : public Elements::Element {
public:
    PollConstrainedBox(std::unique_ptr<Element> child, double minWidth, double maxWidth, double fraction = 1.0)
        : m_min(minWidth), m_max(maxWidth), m_fraction(fraction)
    {
        add(std::move(child));
    }

    QSizeF layout(double width) override
    {
        Element& child = *m_children.front();
        QSizeF s = child.layout(std::min(m_max, width * m_fraction));
        if (s.width() < m_min) s = child.layout(std::min(m_min, width));
        child.setPos({0, 0});
        setSize(s);
        return s;
    }

private:
    double m_min, m_max, m_fraction;
};

} // namespace Tallik::Chat::Messages
