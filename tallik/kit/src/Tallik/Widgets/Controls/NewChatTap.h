#pragma once
// Tallik::Chat::attachTap: makes target a link whose left click runs onTap (nothing else).
#include "Tallik/Widgets/Controls/Link.h"

#include <functional>

namespace Tallik::Chat {

inline Widgets::Link* attachTap(QWidget* target, std::function<void()> onTap)
{
    Widgets::Link::Options options;
    options.onTap = std::move(onTap);
    return Widgets::Link::attach(target, std::move(options));
}

} // namespace Tallik::Chat
