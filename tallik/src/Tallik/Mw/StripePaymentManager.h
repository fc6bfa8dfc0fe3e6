#pragma once
// Tallik::Mw::StripePaymentManager: starts a card top-up of the user's balance: the service's
// payment page opens in the browser; a fraud refusal goes to the main window. One at a time.
// onNotLaunched runs whenever no page was opened, whatever the cause (a refill already starting
// included), so a caller's progress never stays.
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class StripePaymentManager {
public:
    explicit StripePaymentManager(TKD::UiContext& ctx) : m_ctx(ctx) {}
    static StripePaymentManager& of(TKD::UiContext& ctx);

    void stripeRefill(std::function<void()> onErrorShown = nullptr, std::function<void()> onUrlLaunched = nullptr,
                      std::function<void()> onNotLaunched = nullptr);
    bool isStarting() const { return m_starting; }

private:
    TKD::UiContext& m_ctx;
    bool m_starting = false;
};

} // namespace Tallik::Mw
