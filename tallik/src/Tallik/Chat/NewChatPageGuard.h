#pragma once
// Tallik::Chat::whileAlive: a callback for a page's widgets that runs fn with the page while the
// page still exists, and does nothing after (widgets may outlive their page by a turn).
#include "Tallik/Utils/ViewPage.h"

#include <memory>

namespace Tallik::Chat {

template <class Page, class Fn>
auto whileAlive(Page& page, Fn fn)
{
    std::weak_ptr<Utils::ViewPage> weak = page.weak_from_this();
    return [weak, fn](auto&&... args) {
        if (auto p = weak.lock()) fn(static_cast<Page&>(*p), std::forward<decltype(args)>(args)...);
    };
}

} // namespace Tallik::Chat
