#pragma once
// Tallik::Utils::SubscriptionListenerMixin: a page that shows one subscription, told when that
// subscription's profile entry changed.
#include <QString>

namespace Tallik::Utils {

class SubscriptionListenerMixin {
public:
    virtual ~SubscriptionListenerMixin() = default;
    virtual QString subscriptionId() const = 0;
    virtual void onSubscriptionProfileChanged() = 0;
};

} // namespace Tallik::Utils
