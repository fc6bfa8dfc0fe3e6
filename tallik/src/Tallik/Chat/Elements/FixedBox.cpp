#include "Tallik/Chat/Elements/FixedBox.h"

namespace Tallik::Chat::Elements {

FixedBox::FixedBox(QSizeF size, std::unique_ptr<Element> child) : m_fixed(size)
{
    if (child) add(std::move(child));
}

QSizeF FixedBox::layout(double)
{
    for (auto& child : m_children) {
        const QSizeF s = child->layout(m_fixed.width());
        child->setPos({(m_fixed.width() - s.width()) / 2, (m_fixed.height() - s.height()) / 2});
    }
    setSize(m_fixed);
    return m_fixed;
}

} // namespace Tallik::Chat::Elements
