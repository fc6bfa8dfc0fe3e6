#pragma once
// Tallik::Wallet::WalletManager: the window's store of the user's payment account status (the bank
// status of the main persona, read through the status cache), its observers (told in order of
// registration, over a copy of the list so an observer may leave while told), the 3-second poll
// that runs while the person completes the setup in the browser (until the account accepts
// charges or the merchant page goes), and the dashboard and setup pages, opened through
// ServicePageOpener.
#include "TKD/Scheduler.h"
#include "TKL/Stripe/TSRStripeBankStatus.h"
#include "Tallik/Utils/StripeStatusChangeListenerMixin.h"

#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Wallet {

class WalletPageStateListenerMixin {
public:
    virtual ~WalletPageStateListenerMixin() = default;
    virtual void onWalletPageStateChanged() = 0;
};

class WalletManager : public Utils::StripeStatusChangeListenerMixin {
public:
    static constexpr int kStatusUpdateTimeoutMs = 3000;

    explicit WalletManager(TKD::UiContext& ctx);
    ~WalletManager() override;
    static WalletManager& shared(TKD::UiContext& ctx);

    const std::optional<TKL::Stripe::TSRStripeBankStatus>& status() const { return m_status; }
    bool polling() const { return m_poll != 0; }
    void addObserver(WalletPageStateListenerMixin* observer) { m_observers.push_back(observer); }
    void removeObserver(WalletPageStateListenerMixin* observer);

    void fetchStripeStatus();
    void onStripeStatusUpdated(int64_t subscriptionId) override;
    void openStripeDashboard();
    void completeStripeSignup(std::function<void()> onDone);
    void _stopStatusUpdate();

private:
    int64_t mainPersonaId() const;
    void notify();
    void accountPage(const QString& failure, std::function<void(const QString& url)> onUrl,
                     std::function<void()> onDone);

    TKD::UiContext& m_ctx;
    std::optional<TKL::Stripe::TSRStripeBankStatus> m_status;
    std::vector<WalletPageStateListenerMixin*> m_observers;
    TKD::Scheduler::Id m_poll = 0;
};

} // namespace Tallik::Wallet
