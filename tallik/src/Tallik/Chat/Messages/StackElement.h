#pragma once
// Tallik::Chat::Messages::StackElement: a base child that sets the size, with children laid over
// it at places computed from the base's size and their own (they may reach past its bounds).
#include "Tallik/Chat/Elements/Element.h"

#include <functional>
#include <vector>

namespace Tallik::Chat::Messages {

class StackElement : public Elements::Element {
public:
    using Place = std::function<QPointF(const QSizeF& base, const QSizeF& own)>;
    explicit StackElement(std::unique_ptr<Element> base);

    Element& over(std::unique_ptr<Element> child, Place place);

    QSizeF layout(double width) override;

private:
    std::vector<Place> m_places;
};

} // namespace Tallik::Chat::Messages
