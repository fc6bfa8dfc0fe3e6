/*
 * Keeps the call bars in place while the pages inside them change: the bars and the holder within
 * them are built once the stack has a second page, and later calls swap just the view in the
 * holder. The window state points at this controller from construction to destruction, so that
 * pointer is cleared before the object goes. The show methods hand a new page to the stack.
 */
#include "Tallik/App/MainWindowView.h"

#include "TKD/UiContext.h"
#include "Tallik/App/MWHomePage.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Numbers/PNMPage.h"
#include "Tallik/Profile/ViewSwap.h"
#include "Tallik/Utils/RootViewController.h"

#include <QVBoxLayout>

namespace Tallik::App {

MainWindowView::MainWindowView(TKD::UiContext& ctx) : ViewController(ctx, std::make_shared<MWHomePage>(ctx)), m_ctx(ctx)
{
    MWState::of(ctx).setPageArea(this);
}

MainWindowView::~MainWindowView()
{
    // The state is looked up, not created, so tearing down never makes a new one just to clear its
    // pointer.
    if (MWState* state = m_ctx.findSingle<MWState>()) state->setPageArea(nullptr);
}

MainWindowView& MainWindowView::instance(TKD::UiContext& ctx)
{
    return ctx.single<MainWindowView>();
}

QWidget* MainWindowView::createHomeContent(QWidget* context, QWidget* shown)
{
    if (pages().size() <= 1) {
        m_bars = nullptr;
        m_holder = nullptr;
        return createWidget(context);
    }
    Utils::RootViewController::deactivateCurrent(m_ctx);
    QWidget* view = createWidgetWithTitle(nullptr);
    // Both members are QPointers, null once Qt has deleted their widgets, so bars that are gone
    // never match here and new ones are built. Returning the same pointer means the shown widget
    // stays.
    if (shown && shown == m_bars && m_holder) {
        // The new view is made while the old one still shows: a focused field hands its focus on,
        // and the control whose tap changed the stack goes once its event is over.
        Profile::ViewSwap::replaceIn(m_holder->layout(), view);
        return m_bars;
    }
    m_holder = new QWidget;
    m_holder->setObjectName("mainWindowStackView");
    auto* column = new QVBoxLayout(m_holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(view);
    m_bars = new Calls::CallBarWidget(m_ctx, m_holder, true, context);
    return m_bars;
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
