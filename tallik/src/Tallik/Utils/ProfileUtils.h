#pragma once
// Tallik::Utils::ProfileUtils: what the persona and flow screens share: deleting a subscription
// after a confirmation, and a persona's public profile link.
#include "TallikRest/Account/SubscriptionType.h"

#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class ProfileUtils {
public:
    // Asks "Are you sure ...", then removes the subscription behind the progress dialog; a failure
    // shows the warning dialog with the kind's subtitle.
    static void deleteSubscription(TKD::UiContext& ctx, uint64_t subscriptionId,
                                   TallikRest::Account::SubscriptionType kind);
    // The web URL + "/u/" + the digits of the persona's call number; "" without a persona or number.
    static QString getSubscriptionUrl(TKD::UiContext& ctx, uint64_t subscriptionId);
};

} // namespace Tallik::Utils
