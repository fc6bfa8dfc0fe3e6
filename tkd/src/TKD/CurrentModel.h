#pragma once
// TKD::CurrentModel<T>: the window's current T, the one made last (ctx.single<CurrentModel<T>>()).
// T offers handle().
#include "TKD/UiContext.h"

#include <memory>
#include <utility>

namespace TKD {

template <class T>
struct CurrentModel {
    explicit CurrentModel(UiContext&) {}

    static std::shared_ptr<T> get(UiContext& ctx) { return ctx.single<CurrentModel<T>>().model; }
    static void set(UiContext& ctx, std::shared_ptr<T> model)
    {
        ctx.single<CurrentModel<T>>().model = std::move(model);
    }
    // The current model's native handle, null without one.
    static auto handle(UiContext& ctx) -> decltype(std::declval<T&>().handle())
    {
        const std::shared_ptr<T> m = get(ctx);
        return m ? m->handle() : nullptr;
    }

    std::shared_ptr<T> model;
};

} // namespace TKD
