#pragma once
// Tallik::Utils::RootViewController: the page stack of one root area of the main window; at most
// one root area of a window is active: activating one deactivates the other.
#include "Tallik/Utils/ViewController.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class RootViewController : public ViewController {
public:
    RootViewController(TKD::UiContext& ctx, std::shared_ptr<ViewPage> homePage);
    ~RootViewController() override;

    void onActivated() override;
    static void deactivateCurrent(TKD::UiContext& ctx);
    static RootViewController* activeRootController(TKD::UiContext& ctx);

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Utils
