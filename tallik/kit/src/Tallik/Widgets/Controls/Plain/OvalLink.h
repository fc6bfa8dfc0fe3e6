#pragma once
// Tallik::Widgets::Plain::OvalLink: the pill of the reduced pair: drawn as the kit's OvalLink, its
// tap always runs (the disabled flag has no effect).
#include "Tallik/Widgets/Controls/OvalLink.h"

namespace Tallik::Widgets::Plain {

class OvalLink : public Widgets::OvalLink {
public:
    OvalLink(std::optional<int> width, int height, QColor color, QWidget* child, std::function<void()> onTap,
             bool /*disabled, no effect*/ = false, QWidget* parent = nullptr)
        : Widgets::OvalLink(width, height, color, child, std::move(onTap), false, parent)
    {}
};

} // namespace Tallik::Widgets::Plain
