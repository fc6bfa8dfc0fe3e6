#pragma once
// Tallik::Utils::NavigatorPage: a page that hosts a nested navigator, for screens that push their
// own screens inside the page area; popping back to its initial screen closes the page.
#include "Tallik/Utils/Navigator.h"
#include "Tallik/Utils/ViewPage.h"
#include "TallikRest/Completion.h"

#include <QPointer>

namespace Tallik::Utils {

using NavigatorState = QPointer<Navigator>;

class NavigatorPage : public ViewPage {
public:
    explicit NavigatorPage(TallikRest::Completion<NavigatorState>::Ptr completer) : m_completer(std::move(completer)) {}

    QWidget* createWidget(ViewController& controller, QWidget* parent) override;
    void onPageDeactivated() override;
    void onPageRemoved() override;

    const NavigatorState& navigatorState() const { return m_navigatorState; }

private:
    // Pops this page on the next turn of the event loop, if it is still on top then.
    void deferPop();

    TallikRest::Completion<NavigatorState>::Ptr m_completer;
    NavigatorState m_navigatorState;
};

// A page that can open a navigator nested in its area.
class PageWithNavigatorProvider : public ViewPage {
public:
    using ViewPage::ViewPage;
    // The nested navigator's state once built; none when the page is removed first or this page
    // has no controller.
    TallikRest::Completion<NavigatorState>::Ptr pushNavigatorPage();
};

} // namespace Tallik::Utils
