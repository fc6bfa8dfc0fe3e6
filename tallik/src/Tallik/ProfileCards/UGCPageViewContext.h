#pragma once
// Tallik::ProfileCards::UGCPageViewContext: ties profile cards to the page that hosts them: the
// navigator nested in the page's area where their full-page screens open, and the contact card
// that a contact item opens on the page's own stack.
#include <QPointer>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}
namespace Tallik::Utils {
class ViewController;
class ViewPage;
}

namespace Tallik::ProfileCards {

class UGCPageViewContext {
public:
    // Screens open on the given stack itself (an area without a hosting page).
    UGCPageViewContext(TKD::UiContext& ctx, Utils::ViewController* stack) : m_ctx(ctx), m_stack(stack) {}
    // For the hosting page: a page that provides a nested navigator opens the screens there; its
    // stack is its controller at the time (a hosted page's is its host's).
    UGCPageViewContext(TKD::UiContext& ctx, std::weak_ptr<Utils::ViewPage> page) : m_ctx(ctx), m_page(std::move(page))
    {}

    TKD::UiContext& uiContext() const { return m_ctx; }
    // Gives the stack card screens open on: the hosting page's nested navigator, pushed on the
    // page's stack unless on top already; none when the page has no stack or the navigator page
    // went before it was built. Runs at once or from the event loop.
    void getNavigator(std::function<void(Utils::ViewController*)> then) const;
    // Pushes the contact's card unless the top page is already the card of the same contact.
    void showContactInfo(const std::shared_ptr<TKD::Zaz::ZazContact>& contact) const;

private:
    // The hosting page's own stack.
    Utils::ViewController* pageStack() const;

    TKD::UiContext& m_ctx;
    Utils::ViewController* m_stack = nullptr;
    std::weak_ptr<Utils::ViewPage> m_page;
};

} // namespace Tallik::ProfileCards
