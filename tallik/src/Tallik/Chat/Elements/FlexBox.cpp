#include "Tallik/Chat/Elements/FlexBox.h"

#include "Tallik/Chat/Elements/Spacer.h"

namespace Tallik::Chat::Elements {

Element& FlexBox::addFlex(std::unique_ptr<Element> child, int flex)
{
    Element& added = add(std::move(child));
    m_flex[&added] = flex;
    return added;
}

int FlexBox::flexOf(const Element& child) const
{
    if (auto it = m_flex.find(&child); it != m_flex.end()) return it->second;
    return dynamic_cast<const Spacer*>(&child) ? 1 : 0;
}

double FlexBox::crossOffset(double space, double extent) const
{
    switch (m_cross) {
    case CrossAlign::center: return (space - extent) / 2;
    case CrossAlign::end: return space - extent;
    case CrossAlign::start:
    case CrossAlign::stretch: break;
    }
    return 0;
}

} // namespace Tallik::Chat::Elements
