#pragma once
// Tallik::CallFlow::FlowPanelNavigator: how the call-flow editor's pages move through the page
// stack of the flow's management page: push, pop, back to that page, and the change callback that
// redraws it. A plain value; it holds the stack weakly through the root page, so a navigator that
// outlives its pages does nothing. foldedMenus, when given, is the set of the menus the user folded,
// kept by the root page so that a menu stays folded across the page's redraws.
#include "TKL/Ivr/IvrExtension.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Utils/ViewPage.h"

#include <QString>

#include <functional>
#include <memory>
#include <set>

namespace Tallik::CallFlow {

struct FlowPanelNavigator {
    std::weak_ptr<Utils::ViewPage> rootPage;
    std::function<void()> onChanged;
    std::shared_ptr<std::set<QString>> foldedMenus;

    Utils::ViewController* controller() const
    {
        auto root = rootPage.lock();
        return root ? root->controller() : nullptr;
    }
    void pushView(std::shared_ptr<Utils::ViewPage> page) const
    {
        if (auto* c = controller()) c->pushPage(std::move(page));
    }
    void popView() const
    {
        if (auto* c = controller()) c->popPage();
    }
    void popToRoot() const
    {
        auto root = rootPage.lock();
        if (auto* c = controller()) c->backToPage(root.get());
    }
    // A chooser's result callback: pops the chooser (which releases the callback, so what it
    // needs is copied first), then hands option with its result applied to onChange.
    template <class Result>
    std::function<void(Result)> popThen(TKL::Ivr::IvrExtension option,
                                        std::function<void(TKL::Ivr::IvrExtension&, Result)> apply,
                                        std::function<void(const TKL::Ivr::IvrExtension&)> onChange) const
    {
        const FlowPanelNavigator self = *this;
        return [self, option, apply, onChange](Result r) {
            TKL::Ivr::IvrExtension changed = option;
            apply(changed, r);
            const FlowPanelNavigator nav = self;
            const auto done = onChange;
            nav.popView();
            if (done) done(changed);
        };
    }
    void changed() const
    {
        if (onChanged) onChanged();
    }
};

} // namespace Tallik::CallFlow
