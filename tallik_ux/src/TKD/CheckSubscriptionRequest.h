#pragma once
// TKD::CheckSubscriptionRequest: asks the web API whether the service restricts the current
// subscription ("subscription:customizations:softphone_fraud_detected") and, for a restriction
// status, sends window 1 the restriction request with the status text. Started and dropped by
// the application; keeps itself alive until it ends. Thread: start from any thread; the outcome
// on the engine thread.
#include "RefObj.h"
#include "TKE/ApiRequest.h"

#include <string_view>

namespace TKD {

class CheckSubscriptionRequest : public TKE::ApiRequest {
public:
    using Ptr = RefObj::Ptr<CheckSubscriptionRequest>;

    CheckSubscriptionRequest();
    ~CheckSubscriptionRequest() override;

    // GET "subscription" below the web-API base.
    void start();

    void onResponse(Utils::StrSlice body) override;
    void onFailed() override;

    // "warning", "restricted", "limit" or "business_unregistered", exactly.
    static bool isRestriction(std::string_view status) noexcept;

private:
    Ptr m_self;
};

} // namespace TKD
