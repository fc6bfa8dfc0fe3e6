/*
 * Measures the children at the content width to get a common extent, then places each inside it;
 * alignments are keyed by child address, and a child without an entry goes to the top left.
 */
#include "Tallik/Chat/Elements/Stack.h"

#include <algorithm>

namespace Tallik::Chat::Elements {

Element& Stack::addAligned(std::unique_ptr<Element> child, Qt::Alignment alignment)
{
    Element& added = add(std::move(child));
    m_align[&added] = alignment;
    return added;
}

QSizeF Stack::layoutContent(double contentWidth)
{
    QSizeF extent;
    // Width and height grow separately: 100 x 20 and 40 x 60 give 100 x 60, and the second child,
    // aligned right, lands at x = 60.
    for (auto& child : m_children) extent = extent.expandedTo(child->layout(contentWidth));
    if (fillWidth()) extent.setWidth(contentWidth);
    for (auto& child : m_children) {
        const auto it = m_align.find(child.get());
        const Qt::Alignment a = it == m_align.end() ? Qt::AlignLeft | Qt::AlignTop : it->second;
        const QSizeF s = child->size();
        double x = 0, y = 0;
        if (a & Qt::AlignHCenter)
            x = (extent.width() - s.width()) / 2;
        else if (a & Qt::AlignRight)
            x = extent.width() - s.width();
        if (a & Qt::AlignVCenter)
            y = (extent.height() - s.height()) / 2;
        else if (a & Qt::AlignBottom)
            y = extent.height() - s.height();
        child->setPos({x, y});
    }
    return extent;
}

} // namespace Tallik::Chat::Elements
