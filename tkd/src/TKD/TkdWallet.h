#pragma once
// TKD::TkdWallet: the account's wallet (balance, automatic top-up, stored card). Loads it through
// the client's wallet request whenever the service reports a change, at most one load every
// 4 seconds (changes during a load cause one more load), retries a failed load every 30 seconds,
// and tells its listeners. One per UI context. Thread: its UI thread.
#include "TKD/Lifetime.h"
#include "TKD/TkdCreditCardInfo.h"
#include "TKD/TkdListener.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {

class UiContext;

using TkdWalletListener = TkdListener;

// What one wallet load answers.
struct TkdWalletValues {
    int64_t balance = 0;
    int32_t autoTopUpLimit = 0;
    int32_t autoTopUpAmount = 0;
    TkdCreditCardInfo card;
};

class TkdWallet {
public:
    static constexpr int kRetryMs = 30'000;
    static constexpr int kReloadGapMs = 4'000;
    static constexpr int64_t kStaleMs = 1'200'000;

    using Done = std::function<void(const TkdWalletValues&)>;
    using Failed = std::function<void(int32_t type, int32_t code, const QString& message)>;
    // Starts one wallet-load request; exactly one of the two is called later.
    using Loader = std::function<void(UiContext&, Done, Failed)>;

    explicit TkdWallet(UiContext& ctx) : m_ctx(ctx) {}
    static TkdWallet& instance(UiContext& ctx);

    void setLoader(Loader loader) { m_loader = std::move(loader); }

    void onWalletChangeEvent();
    std::shared_ptr<TkdWalletListener> createListener(std::function<void()> fn);
    void removeListener(const std::shared_ptr<TkdWalletListener>& listener);

    int64_t balance() const { return m_balance; }
    int32_t autoTopUpAmount() const { return m_autoTopUpAmount; }
    int32_t autoTopUpLimit() const { return m_autoTopUpLimit; }
    const TkdCreditCardInfo& card() const { return m_card; }
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }

    QString balanceAsString() const;
    QString autoTopUpLimitStr() const;
    bool isAutoTopUpEnabled() const { return m_autoTopUpAmount > 0 && !m_card.isEmpty(); }
    static QString zazMoney2str(int64_t units);
    static QString money2str(int64_t whole, int64_t cents);

    void onTopUpRequestCompleted(int64_t cents);
    void onSetAutoTopupRequestCompleted(int32_t amount);
    void onCreaditCardDelRequestCompleted();

private:
    void fixUp();
    void startLoad();
    void onLoaded(const TkdWalletValues& values);
    void tellListeners();

    UiContext& m_ctx;
    Loader m_loader;
    int64_t m_balance = 0;
    int32_t m_autoTopUpAmount = 0;
    int32_t m_autoTopUpLimit = 0;
    TkdCreditCardInfo m_card;
    bool m_loaded = false;
    bool m_changePending = false;
    bool m_loading = false;
    int64_t m_lastLoad = 0;
    TkdListeners m_listeners;
    TKD::Lifetime m_lifetime;
};

} // namespace TKD
