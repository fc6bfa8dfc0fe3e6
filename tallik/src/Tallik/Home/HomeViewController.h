#pragma once
// Tallik::Home::HomeViewController: the Home tab's page stack (per window, kept for the run): the
// home view at home, contact cards, group pages and the contact editor above it. Another persona
// pops it to home; leaving the tab pops it to home and drops the tab's saved search.
#include "Tallik/Utils/RootViewController.h"

#include <memory>

namespace TKD::Zaz {
class ZazStateListener;
}

namespace Tallik::Home {

class HomeViewController : public Utils::RootViewController {
public:
    explicit HomeViewController(TKD::UiContext& ctx);
    ~HomeViewController() override;
    static HomeViewController& instance(TKD::UiContext& ctx);

    void deactivate() override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazStateListener> m_persona;
};

} // namespace Tallik::Home
