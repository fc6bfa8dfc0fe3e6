#pragma once
// Tallik::Utils::StripeStatusChangeListenerMixin: told when a fresh payout-account status of a
// subscription arrived.
#include <cstdint>

namespace Tallik::Utils {

class StripeStatusChangeListenerMixin {
public:
    virtual ~StripeStatusChangeListenerMixin() = default;
    virtual void onStripeStatusUpdated(int64_t subscriptionId) = 0;
};

} // namespace Tallik::Utils
