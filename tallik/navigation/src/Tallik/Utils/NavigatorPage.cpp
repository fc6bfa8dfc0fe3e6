#include "Tallik/Utils/NavigatorPage.h"

#include "Tallik/Utils/ViewController.h"

#include <QTimer>

namespace Tallik::Utils {

QWidget* NavigatorPage::createWidget(ViewController&, QWidget* parent)
{
    auto* navigator = new Navigator(parent);
    if (m_completer) {
        m_navigatorState = navigator;
        auto c = std::move(m_completer);
        m_completer = nullptr;
        c->complete(m_navigatorState);
    }
    navigator->addPopObserver([weak = weak_from_this()](const QString& top) {
        if (top != Navigator::kInitialRoute) return;
        if (auto self = std::static_pointer_cast<NavigatorPage>(weak.lock())) self->deferPop();
    });
    return navigator;
}

void NavigatorPage::deferPop()
{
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
    m_navigatorState = nullptr;
    if (auto c = std::move(m_completer)) {
        m_completer = nullptr;
        c->complete(nullptr);
    }
}

TallikRest::Completion<NavigatorState>::Ptr PageWithNavigatorProvider::pushNavigatorPage()
{
    auto out = TallikRest::Completion<NavigatorState>::make();
    ViewController* c = controller();
    if (c) {
        if (auto* top = dynamic_cast<NavigatorPage*>(c->currentPage().get())) {
            out->complete(top->navigatorState());
            return out;
        }
    }
    if (!c) {
        out->complete(nullptr);
        return out;
    }
    c->pushPage(std::make_shared<NavigatorPage>(out));
    return out;
}

} // namespace Tallik::Utils
