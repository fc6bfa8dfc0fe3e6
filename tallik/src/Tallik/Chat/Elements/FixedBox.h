#pragma once
// Tallik::Chat::Elements::FixedBox: a box of a fixed size whatever the width given (avatars,
// buttons, gaps); an optional child is laid out at the fixed width and centred in it.
#include "Tallik/Chat/Elements/Element.h"

namespace Tallik::Chat::Elements {

class FixedBox : public Element {
public:
    explicit FixedBox(QSizeF size, std::unique_ptr<Element> child = nullptr);

    QSizeF layout(double width) override;

private:
    QSizeF m_fixed;
};

} // namespace Tallik::Chat::Elements
