/*
 * Hosts a second page stack inside one page and ties the two lifetimes together. The first
 * createWidget makes the stack and hands it to the waiting completer. A nested pop back to the
 * initial screen, or a deactivation, queues a pop of the host page. Removal answers a request that
 * is still open with an empty state and disposes the nested stack.
 */
#include "Tallik/Utils/NavigatorPage.h"

#include "Tallik/Utils/ViewController.h"

#include <QTimer>

namespace Tallik::Utils {

NavigatorPage::~NavigatorPage()
{
    if (m_nested && m_nestedListener) m_nested->delListener(m_nestedListener);
}

QWidget* NavigatorPage::createWidget(ViewController& controller, QWidget* parent)
{
    // Only the first call makes the stack and its listener; a rebuild wraps the same stack in a
    // new Navigator, so the open screens survive.
    if (!m_nested) {
        m_nested = std::make_shared<ViewController>(controller.uiContext(), Navigator::makeInitialPage());
        std::weak_ptr<ViewPage> weak = weak_from_this();
        m_nestedListener = m_nested->createListener([weak] {
            if (auto self = std::static_pointer_cast<NavigatorPage>(weak.lock())) self->onNestedChanged();
        });
    }
    auto* navigator = new Navigator(m_nested, m_nestedTitleType, parent);
    m_navigator = navigator;
    if (m_completer) {
        m_navigatorState = m_nested;
        auto c = std::move(m_completer);
        m_completer = nullptr;
        c->complete(m_navigatorState);
    }
    return navigator;
}

void NavigatorPage::onNestedChanged()
{
    const size_t depth = m_nested ? m_nested->pages().size() : 1;
    // The stored depth tells a pop from a push: 1 to 2 stores 2, then 2 to 1 closes the page,
    // while 3 to 2 does not.
    const bool poppedToInitial = depth < m_nestedDepth && depth == 1;
    m_nestedDepth = depth;
    if (poppedToInitial) deferPop();
}

void NavigatorPage::deferPop()
{
    // Things may change before the timer fires, so the page, its controller and its place on top
    // are checked then; two queued pops close the page once.
    QTimer::singleShot(0, [weak = weak_from_this()] {
        auto self = weak.lock();
        if (self && self->controller() && self->controller()->currentPage() == self) self->popPage();
    });
}

void NavigatorPage::onPageDeactivated()
{
    deferPop();
}

void NavigatorPage::onPageRemoved()
{
    ViewPage::onPageRemoved();
    m_navigatorState.reset();
    if (auto c = std::move(m_completer)) {
        m_completer = nullptr;
        c->complete({});
    }
    // The screens still open in the navigator leave with it.
    if (auto nested = std::move(m_nested)) {
        nested->delListener(m_nestedListener);
        m_nestedListener.reset();
        nested->dispose();
    }
}

ViewController* PageWithNavigatorProvider::view() const
{
    const ViewPage* p = page();
    return p ? p->controller() : nullptr;
}

TallikRest::Completion<NavigatorState>::Ptr PageWithNavigatorProvider::pushNavigatorPage()
{
    auto out = TallikRest::Completion<NavigatorState>::make();
    ViewController* c = view();
    if (c) {
        if (auto* top = dynamic_cast<NavigatorPage*>(c->currentPage().get())) {
            out->complete(top->navigatorState());
            return out;
        }
    }
    if (!c) {
        out->complete({});
        return out;
    }
    const ViewPage* p = page();
    c->pushPage(std::make_shared<NavigatorPage>(out, p ? p->titleType() : ViewPageTitleType::full));
    return out;
}

} // namespace Tallik::Utils
