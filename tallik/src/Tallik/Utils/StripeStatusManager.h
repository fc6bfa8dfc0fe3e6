#pragma once
// Tallik::Utils::StripeStatusManager: each subscription's payout-account status, kept 30 s after it
// arrived (application clock), fetched on demand with at most one request per subscription, and
// told to the observers when a fresh one arrives. One per window.
#include "TKL/Stripe/TSRStripeBankStatus.h"
#include "Tallik/Utils/StripeStatusChangeListenerMixin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class StripeStatusManager {
public:
    using Status = TKL::Stripe::TSRStripeBankStatus;
    using OnDone = std::function<void(const std::optional<Status>&)>;
    static constexpr uint64_t kFreshMs = 30000;

    explicit StripeStatusManager(TKD::UiContext& ctx) : m_ctx(ctx) {}
    static StripeStatusManager& of(TKD::UiContext& ctx);

    void addObserver(StripeStatusChangeListenerMixin* observer);
    void removeObserver(StripeStatusChangeListenerMixin* observer);

    // The cached status (also an expired one while it is fetched again), or none. onDone runs at
    // once from a fresh entry, else when the fetch ends (not when one is out already).
    std::optional<Status> statusForSubId(int64_t subscriptionId, bool forceRefresh = false, OnDone onDone = nullptr,
                                         bool withProgress = false);

private:
    struct CacheEntry {
        Status status;
        uint64_t storedAt = 0;
        bool isExpired(uint64_t now) const { return now - storedAt > kFreshMs; }
    };

    void _fetchStatusForSubId(int64_t subscriptionId, OnDone onDone, bool withProgress);
    void doneFetching(int64_t subscriptionId, bool withProgress);

    TKD::UiContext& m_ctx;
    std::map<int64_t, CacheEntry> _accountsStatusCache;
    std::vector<int64_t> _fetchingIdsInProgress;
    std::vector<StripeStatusChangeListenerMixin*> _observers;
};

} // namespace Tallik::Utils
