#include "Tallik/App/MainWindowView.h"

#include "TKD/UiContext.h"
#include "Tallik/App/MWHomePage.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Numbers/PNMPage.h"
#include "Tallik/Utils/RootViewController.h"

namespace Tallik::App {

MainWindowView::MainWindowView(TKD::UiContext& ctx) : ViewController(ctx, std::make_shared<MWHomePage>(ctx)), m_ctx(ctx)
{
    MWState::of(ctx).setPageArea(this);
}

MainWindowView::~MainWindowView()
{
    if (MWState* state = m_ctx.findSingle<MWState>()) state->setPageArea(nullptr);
}

MainWindowView& MainWindowView::instance(TKD::UiContext& ctx)
{
    return ctx.single<MainWindowView>();
}

QWidget* MainWindowView::createHomeContent(QWidget* context)
{
    if (pages().size() <= 1) return createWidget(context);
    Utils::RootViewController::deactivateCurrent(m_ctx);
    return new Calls::CallBarWidget(m_ctx, createWidgetWithTitle(nullptr), true, context);
}

void MainWindowView::showContactInfo(const std::shared_ptr<TKD::Zaz::ZazContact>& contact)
{
    if (contact) setSecondPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact));
}

void MainWindowView::showPhoneNumberManager()
{
    setSecondPage(std::make_shared<Numbers::PNMPage>(m_ctx));
}

} // namespace Tallik::App
