/*
 * Builds the root widget for the page that MWState holds when createWidget runs. Before choosing,
 * it fills callback slots in hook objects fetched from the context, through which persona, chat
 * and contacts widgets reach the main window or the call bars. A slot that is already filled is
 * left alone, so building the page again keeps the first callback.
 */
#include "Tallik/App/MWHomePage.h"

#include "Tallik/App/MWState.h"
#include "Tallik/App/MainWindowView.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Calls/PhoneWidget.h"
#include "Tallik/Chat/ChatMainWidget.h"
#include "Tallik/Chat/ChatScreenHooks.h"
#include "Tallik/Chat/ChatScreenWiring.h"
#include "Tallik/Contacts/CntWidget.h"
#include "Tallik/Contacts/ContactsTabHooks.h"
#include "Tallik/Home/HomeWidget.h"
#include "Tallik/Profile/ProfileManageSubscription.h"
#include "Tallik/Profile/ProfileWidget.h"
#include "Tallik/Groups/GroupsWidget.h"
#include "Tallik/Notifications/NotificationsWiring.h"
#include "Tallik/Settings/SettingsWidget.h"
#include "Tallik/Widgets/Persona/PersonaHooks.h"

#include <memory>

namespace Tallik::App {

namespace {

// The persona popup's "number manager" opens the number management page as the main window's
// second page.
void installNumberManagerHook(TKD::UiContext& ctx)
{
    auto& hooks = Widgets::PersonaHooks::of(ctx);
    // The main window view is looked up when the callback runs, not here, so installing the hook
    // does not need the view.
    if (!hooks.showPhoneNumberManager)
        hooks.showPhoneNumberManager = [&ctx] { MainWindowView::instance(ctx).showPhoneNumberManager(); };
}

// The persona header's avatar and the persona popup's arrow push the persona's subscription page
// onto the main window's page stack.
void installSubscriptionHook(TKD::UiContext& ctx)
{
    auto& hooks = Widgets::PersonaHooks::of(ctx);
    if (!hooks.openSubscription)
        hooks.openSubscription = [&ctx](const TKD::TkdSubscription& subscription) {
            // Each call builds a new page for the subscription it was given; nothing is kept here
            // for reuse.
            MainWindowView::instance(ctx).pushPage(std::make_shared<Profile::ProfileManageSubscription>(ctx, subscription));
        };
}

} // namespace

MWHomePage::MWHomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}

QWidget* MWHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // Read once: a widget already returned does not follow a later selection, which needs another
    // createWidget call.
    const MWPage page = MWState::page(m_ctx);
    Notifications::NotificationsWiring::install(m_ctx);
    installNumberManagerHook(m_ctx);
    installSubscriptionHook(m_ctx);
    // The tabs wrap their own pages in the call bars; the phone tab shows its calls itself.
    const auto wrapInCallBar = [&ctx = m_ctx](QWidget* content) -> QWidget* {
        // The capture binds the context and not this page, because the copy stored in a hook can
        // be called after the page is gone. The context must outlive the hook.
        return new Calls::CallBarWidget(ctx, content, true);
    };
    if (page == MWPage::chat) {
        Chat::ChatScreenWiring::install(m_ctx);
        Chat::ChatScreenHooks& hooks = Chat::ChatScreenHooks::of(m_ctx);
        // Set before the chat widget is constructed, so the widget can use it from its constructor
        // on.
        if (!hooks.wrapInCallBar) hooks.wrapInCallBar = wrapInCallBar;
        return new Chat::ChatMainWidget(m_ctx, parent);
    }
    if (page == MWPage::phone) return new Calls::PhoneWidget(m_ctx, parent);
    if (page == MWPage::contacts) {
        Contacts::ContactsTabHooks& hooks = m_ctx.single<Contacts::ContactsTabHooks>();
        if (!hooks.wrapInCallBar) hooks.wrapInCallBar = wrapInCallBar;
        return new Contacts::CntWidget(m_ctx, parent);
    }
    if (page == MWPage::profile) return new Profile::ProfileWidget(m_ctx, parent);
    if (page == MWPage::groups) return new Groups::GroupsWidget(m_ctx, parent);
    // Settings is wrapped here directly instead of through a hook; its widget starts without a
    // parent, and the bar gets the page's parent.
    if (page == MWPage::settings)
        return new Calls::CallBarWidget(m_ctx, new Settings::SettingsWidget(m_ctx, nullptr), true, parent);
    return new Home::HomeWidget(m_ctx, parent);
}

} // namespace Tallik::App
