/*
 * Answers where the screens opened from profile cards go. A stack given at construction wins;
 * otherwise the weakly held page is looked up at each call, so a page that is gone or disposed
 * yields null and showContactInfo then does nothing.
 */
#include "Tallik/ProfileCards/UGCPageViewContext.h"

#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Utils/ViewPage.h"

namespace Tallik::ProfileCards {

Utils::ViewController* UGCPageViewContext::pageStack() const
{
    if (m_stack) return m_stack;
    const auto page = m_page.lock();
    return page && !page->isDisposed() ? page->controller() : nullptr;
}

void UGCPageViewContext::getNavigator(std::function<void(Utils::ViewController*)> then) const
{
    if (!then) return;
    // With a given stack the page stays null, the cast gives null as well, and the fallback below
    // hands over that stack at once.
    const auto page = m_stack ? nullptr : m_page.lock();
    auto* provider = dynamic_cast<Utils::PageWithNavigatorProvider*>(page.get());
    if (!provider || page->isDisposed()) {
        then(pageStack());
        return;
    }
    provider->pushNavigatorPage()->then([then](const Utils::NavigatorState* state, std::exception_ptr) {
        then(state ? state->lock().get() : nullptr);
    });
}

void UGCPageViewContext::showContactInfo(const std::shared_ptr<TKD::Zaz::ZazContact>& contact) const
{
    Utils::ViewController* stack = pageStack();
    if (!stack || !contact) return;
    // Only the top page is compared: the same contact's card lower in the stack does not stop a
    // new push.
    if (auto* top = dynamic_cast<Contacts::ContactInfoPage*>(stack->currentPage().get()))
        if (top->contact() && top->contact()->isSame(*contact)) return;
    stack->pushPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact));
}

} // namespace Tallik::ProfileCards
