#pragma once
// Tallik::Notifications::NMWindowToken: expires with the window's singles made before its first
// use. Notification views, which the overlay may dispose after those singles, check it before they
// leave the singles' listener sets.
#include "TKD/Lifetime.h"
#include "TKD/UiContext.h"

namespace Tallik::Notifications {

struct NMWindowToken {
    explicit NMWindowToken(TKD::UiContext&) {}
    static TKD::Lifetime::Token of(TKD::UiContext& ctx) { return ctx.single<NMWindowToken>().lifetime.token(); }
    TKD::Lifetime lifetime;
};

} // namespace Tallik::Notifications
