/*
 * Keeps a record per UI context of which root stack is active. The base class's activate() lands
 * in onActivated, which deactivates the previous holder before the record names the new one.
 */
#include "Tallik/Utils/RootViewController.h"

#include "TKD/UiContext.h"

namespace Tallik::Utils {

namespace {

struct ActiveRoot {
    explicit ActiveRoot(TKD::UiContext&) {}
    RootViewController* controller = nullptr;
};

} // namespace

RootViewController::RootViewController(TKD::UiContext& ctx, std::shared_ptr<ViewPage> homePage)
    : ViewController(ctx, std::move(homePage)), m_ctx(ctx)
{}

RootViewController::~RootViewController()
{
    // The record may not exist yet. It is cleared only when it names this controller, so that a
    // later activation does not call a destroyed one.
    if (auto* a = m_ctx.findSingle<ActiveRoot>(); a && a->controller == this) a->controller = nullptr;
}

RootViewController* RootViewController::activeRootController(TKD::UiContext& ctx)
{
    return ctx.single<ActiveRoot>().controller;
}

void RootViewController::onActivated()
{
    auto& active = m_ctx.single<ActiveRoot>();
    if (active.controller == this) {
        m_ctx.log.panic("Try activate same root view controller");
        return;
    }
    if (active.controller) active.controller->deactivate();
    active.controller = this;
}

void RootViewController::deactivateCurrent(TKD::UiContext& ctx)
{
    auto& active = ctx.single<ActiveRoot>();
    if (!active.controller) return;
    RootViewController* c = active.controller;
    // Cleared first, so code run by the page callbacks already finds no active root.
    active.controller = nullptr;
    c->deactivate();
}

} // namespace Tallik::Utils
