#pragma once
// Tallik::Chat::Elements::Spacer: empty space. In a row it is flexible (it takes the width left
// by the others, at least minWidth); elsewhere it is minWidth x height.
#include "Tallik/Chat/Elements/Element.h"

namespace Tallik::Chat::Elements {

class Spacer : public Element {
public:
    explicit Spacer(double minWidth = 0, double height = 0) : m_minWidth(minWidth), m_height(height) {}

    QSizeF layout(double width) override;

private:
    double m_minWidth;
    double m_height;
};

} // namespace Tallik::Chat::Elements
