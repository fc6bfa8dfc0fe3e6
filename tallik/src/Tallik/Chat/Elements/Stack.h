#pragma once
// Tallik::Chat::Elements::Stack: children over each other, each laid out at the content width
// and placed by its own alignment (top left unless given); the size is the largest child's.
#include "Tallik/Chat/Elements/Box.h"

#include <unordered_map>

namespace Tallik::Chat::Elements {

class Stack : public Box {
public:
    using Box::Box;

    Element& addAligned(std::unique_ptr<Element> child, Qt::Alignment alignment);

protected:
    QSizeF layoutContent(double contentWidth) override;

private:
    std::unordered_map<const Element*, Qt::Alignment> m_align;
};

} // namespace Tallik::Chat::Elements
