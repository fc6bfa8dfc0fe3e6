/*
 * Keeps the home page as the root of its page stack and goes back to it when the persona listener
 * fires or the tab is deactivated.
 */
#include "Tallik/Home/HomeViewController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Home/HomePage.h"
#include "Tallik/Home/HomeView.h"
#include "Tallik/Home/HomeWidget.h"

namespace Tallik::Home {

HomeViewController::HomeViewController(TKD::UiContext& ctx)
    : RootViewController(ctx, std::make_shared<HomePage>(ctx)), m_ctx(ctx)
{
    m_persona = TKD::Zaz::ZazState::of(ctx).createListener(nullptr, [this] { popToHome(); });
}

HomeViewController::~HomeViewController()
{
    // The state may be gone before this controller, and then there is nothing to leave.
    if (auto* state = m_ctx.findSingle<TKD::Zaz::ZazState>()) state->removeListener(m_persona);
}

HomeViewController& HomeViewController::instance(TKD::UiContext& ctx)
{
    return ctx.single<HomeViewController>();
}

void HomeViewController::deactivate()
{
    RootViewController::deactivate();
    // Pages pushed over the home page do not outlast the tab's deactivation.
    popToHome();
    HomeWidget::onHomePageDeactivated(m_ctx);
}

QWidget* HomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    return new HomeView(m_ctx, parent);
}

} // namespace Tallik::Home
