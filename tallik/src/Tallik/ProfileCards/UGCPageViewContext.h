#pragma once
// Tallik::ProfileCards::UGCPageViewContext: ties profile cards to the page that hosts them: the
// page stack their full-page screens open on, and the contact card that a contact item opens.
#include <QPointer>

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
    UGCPageViewContext(TKD::UiContext& ctx, Utils::ViewController* stack) : m_ctx(ctx), m_stack(stack) {}
    // For the hosting page: its controller at the time a screen opens (a hosted page's is its host's).
    UGCPageViewContext(TKD::UiContext& ctx, std::weak_ptr<Utils::ViewPage> page) : m_ctx(ctx), m_page(std::move(page))
    {}

    TKD::UiContext& uiContext() const { return m_ctx; }
    // The stack card screens open on; none when the host has none.
    Utils::ViewController* getNavigator() const;
    // Pushes the contact's card unless the top page is already the card of the same contact.
    void showContactInfo(const std::shared_ptr<TKD::Zaz::ZazContact>& contact) const;

private:
    TKD::UiContext& m_ctx;
    Utils::ViewController* m_stack = nullptr;
    std::weak_ptr<Utils::ViewPage> m_page;
};

} // namespace Tallik::ProfileCards
