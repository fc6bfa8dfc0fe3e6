/*
 * Keeps the Phone tab's pages in step with the selected persona and the user session, whose
 * callbacks both pop to home. Callers come in through instance(), which first compares the current
 * session with the one listened to and registers with a new one.
 */
#include "Tallik/Calls/PhoneViewController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/PhoneHomePage.h"
#include "Tallik/Contacts/ContactInfoPage.h"

namespace Tallik::Calls {

PhoneViewController::PhoneViewController(TKD::UiContext& ctx)
    : RootViewController(ctx, std::make_shared<PhoneHomePage>(ctx)), m_ctx(ctx)
{
    m_persona = TKD::Zaz::ZazState::of(ctx).createListener(nullptr, [this] { popToHome(); });
}

PhoneViewController::~PhoneViewController()
{
    if (auto* state = m_ctx.findSingle<TKD::Zaz::ZazState>()) state->removeListener(m_persona);
    // A raw pointer, used only while it still equals the current session.
    if (m_session && TKD::TkdUserSession::current(m_ctx) == m_session) m_session->delListener(this);
}

PhoneViewController& PhoneViewController::instance(TKD::UiContext& ctx)
{
    PhoneViewController& pages = ctx.single<PhoneViewController>();
    pages.followSession();
    return pages;
}

void PhoneViewController::followSession()
{
    TKD::TkdUserSession* current = TKD::TkdUserSession::current(m_ctx);
    if (current == m_session) return;
    m_session = current;
    if (m_session) m_session->addListener(this);
}

PhoneHomePage& PhoneViewController::home() const
{
    return static_cast<PhoneHomePage&>(*homePage());
}

void PhoneViewController::tryDial(const QString& number)
{
    // The number is stored first, because building or refreshing the home page reads it. With a
    // contact card open the pop brings home back; with home alone on the shown tab the page change
    // is raised by hand, as there is nothing to pop.
    home().pendingDial = number;
    // The home page is built once: by the pop, by the shown tab, or by the tab the switch builds.
    const bool shown = App::MWState::page(m_ctx) == App::MWPage::phone;
    if (pages().size() > 1)
        popToHome();
    else if (shown)
        onPageChanged(homePage().get());
    App::MWState::setPage(m_ctx, App::MWPage::phone);
}

void PhoneViewController::showContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact)
{
    setSecondPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact), true);
}

} // namespace Tallik::Calls
