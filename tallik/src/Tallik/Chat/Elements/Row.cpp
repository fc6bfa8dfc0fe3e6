/*
 * Lays children out left to right: fixed widths first, then flexible shares, then positions, which
 * need the tallest child's height.
 */
#include "Tallik/Chat/Elements/Row.h"

#include <algorithm>

namespace Tallik::Chat::Elements {

QSizeF Row::layoutContent(double contentWidth)
{
    const size_t n = m_children.size();
    const double gaps = n > 1 ? spacing() * double(n - 1) : 0;
    double used = gaps;
    int flexTotal = 0;
    for (auto& child : m_children) {
        if (const int f = flexOf(*child); f > 0) {
            flexTotal += f;
            continue;
        }
        used += child->layout(std::max(0.0, contentWidth - used)).width();
    }
    if (flexTotal > 0) {
        // At width 300 with spacing 10, a fixed child of 70 and factors 1 and 2: 70 + 20 are used,
        // 210 is left, so the shares are 70 and 140.
        const double share = std::max(0.0, contentWidth - used) / flexTotal;
        for (auto& child : m_children)
            if (const int f = flexOf(*child); f > 0) used += child->layout(share * f).width();
    }
    double height = 0;
    for (auto& child : m_children) height = std::max(height, child->size().height());
    double x = 0;
    for (auto& child : m_children) {
        child->setPos({x, crossOffset(height, child->size().height())});
        x += child->size().width() + spacing();
    }
    // x has run one spacing past the last child.
    const double width = (flexTotal > 0 || fillWidth()) ? contentWidth : std::max(0.0, x - (n ? spacing() : 0));
    return {width, height};
}

} // namespace Tallik::Chat::Elements
