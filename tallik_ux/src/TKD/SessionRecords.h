#pragma once
// The records of the user session's lists as the UI reads them: views into the list's own
// entries, valid until the list next changes.
#include "TKE/REST/DeviceSessions.h"
#include "TKE/REST/SubscriptionInfo.h"
#include "tkd_api.h"

namespace TKD {

tkd_PhoneNumberInfo numberRecord(const TKE::REST::NumberInfo& number) noexcept;
tkd_SocialIdInfo socialIdRecord(const TKE::REST::SocialId& id) noexcept;
// main: the account's own subscription, whose category is 0 whatever the list keeps.
tkd_SubscriptionInfo subscriptionRecord(const TKE::REST::SubscriptionInfo& info, bool ready, bool main) noexcept;
tkd_DeviceSession deviceSessionRecord(const TKE::REST::DeviceSession& session) noexcept;

} // namespace TKD
