#pragma once
// Tallik::Chat::Elements::FlexBox: the common part of column and row: spacing between children,
// their cross-axis alignment and flex factors (a flexible child shares the main-axis space left
// by the others; a Spacer is flexible with factor 1 unless given another).
#include "Tallik/Chat/Elements/Box.h"

#include <unordered_map>

namespace Tallik::Chat::Elements {

class FlexBox : public Box {
public:
    using Box::Box;

    void setSpacing(double spacing) { m_spacing = spacing; }
    double spacing() const { return m_spacing; }
    void setCrossAlign(CrossAlign align) { m_cross = align; }
    CrossAlign crossAlign() const { return m_cross; }

    // Adds a child that takes flex parts of the space left on the main axis.
    Element& addFlex(std::unique_ptr<Element> child, int flex);
    // The flex factor of a child (0: sized by its content).
    int flexOf(const Element& child) const;

protected:
    // The offset of a child of extent inside a cross-axis space.
    double crossOffset(double space, double extent) const;

private:
    double m_spacing = 0;
    CrossAlign m_cross = CrossAlign::start;
    std::unordered_map<const Element*, int> m_flex;
};

} // namespace Tallik::Chat::Elements
