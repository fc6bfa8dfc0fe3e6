#include "Tallik/App/MainWindowView.h"

#include "TKD/UiContext.h"
#include "Tallik/App/MWHomePage.h"
#include "Tallik/App/MWStandInPage.h"
#include "Tallik/Numbers/PNMPage.h"
#include "Tallik/Utils/RootViewController.h"

namespace Tallik::App {

MainWindowView::MainWindowView(TKD::UiContext& ctx) : ViewController(ctx, std::make_shared<MWHomePage>(ctx)), m_ctx(ctx)
{}

MainWindowView& MainWindowView::instance(TKD::UiContext& ctx)
{
    return ctx.single<MainWindowView>();
}

QWidget* MainWindowView::createHomeContent(QWidget* context)
{
    if (pages().size() <= 1) return createWidget(context);
    // The call bar above pushed pages comes with the call screens.
    Utils::RootViewController::deactivateCurrent(m_ctx);
    return createWidgetWithTitle(context);
}

void MainWindowView::showContactInfo(const std::shared_ptr<TKD::Zaz::ZazContact>&)
{
    setSecondPage(std::make_shared<MWStandInPage>("contactInfo"));
}

void MainWindowView::showPhoneNumberManager()
{
    setSecondPage(std::make_shared<Numbers::PNMPage>(m_ctx));
}

} // namespace Tallik::App
