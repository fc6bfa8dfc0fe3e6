#pragma once
// Tallik::Utils::NavigatorPage: a page that hosts a nested navigator, for screens that push their
// own screens inside the page area; popping back to its initial screen closes the page.
#include "Tallik/Utils/Navigator.h"
#include "Tallik/Utils/ViewPage.h"
#include "TallikRest/Completion.h"

#include <QPointer>

#include <memory>

namespace Tallik::Utils {

class ViewController;
class ViewControllerListener;

// The nested navigator's page stack; screens push their pages on it.
using NavigatorState = std::weak_ptr<ViewController>;

class NavigatorPage : public ViewPage {
public:
    NavigatorPage(TallikRest::Completion<NavigatorState>::Ptr completer, ViewPageTitleType titleType)
        : m_completer(std::move(completer)), m_nestedTitleType(titleType)
    {}
    ~NavigatorPage() override;

    QWidget* createWidget(ViewController& controller, QWidget* parent) override;
    // The navigator made last follows the nested stack by itself: while it lives, an area that
    // redraws keeps it, and with it the screens' typed text, scroll offsets and focus.
    bool refreshWidget() override { return !m_navigator.isNull(); }
    // The nested screens draw their own title bars.
    bool hideTitleBar() const override { return true; }
    void onPageDeactivated() override;
    void onPageRemoved() override;

    const NavigatorState& navigatorState() const { return m_navigatorState; }

private:
    // Pops this page on the next turn of the event loop, if it is still on top then.
    void deferPop();
    // Told of every change of the nested stack: a pop back to the initial screen closes the page.
    void onNestedChanged();

    TallikRest::Completion<NavigatorState>::Ptr m_completer;
    NavigatorState m_navigatorState;
    ViewPageTitleType m_nestedTitleType;
    std::shared_ptr<ViewController> m_nested;
    QPointer<Navigator> m_navigator;
    std::shared_ptr<ViewControllerListener> m_nestedListener;
    size_t m_nestedDepth = 1;
};

// Mixed into a page that hosts profile cards: their screens open in a navigator nested in the
// page's area.
class PageWithNavigatorProvider {
public:
    virtual ~PageWithNavigatorProvider() = default;

    // The page's own stack; none when the page is on none.
    ViewController* view() const;
    // The nested navigator's state once built: at once when a navigator page is already on top
    // of the page's stack; none when the page is removed first or is on no stack.
    TallikRest::Completion<NavigatorState>::Ptr pushNavigatorPage();

private:
    const ViewPage* page() const { return dynamic_cast<const ViewPage*>(this); }
};

} // namespace Tallik::Utils
