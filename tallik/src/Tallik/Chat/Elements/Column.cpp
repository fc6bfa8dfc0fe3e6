#include "Tallik/Chat/Elements/Column.h"

#include <algorithm>

namespace Tallik::Chat::Elements {

QSizeF Column::layoutContent(double contentWidth)
{
    double widest = 0;
    for (auto& child : m_children) widest = std::max(widest, child->layout(contentWidth).width());
    const double inner = fillWidth() ? contentWidth : widest;
    if (crossAlign() == CrossAlign::stretch) {
        for (auto& child : m_children)
            if (child->size().width() != inner) child->layout(inner);
    }
    double y = 0;
    bool first = true;
    for (auto& child : m_children) {
        if (!first) y += spacing();
        first = false;
        child->setPos({crossOffset(inner, child->size().width()), y});
        y += child->size().height();
    }
    return {inner, y};
}

} // namespace Tallik::Chat::Elements
