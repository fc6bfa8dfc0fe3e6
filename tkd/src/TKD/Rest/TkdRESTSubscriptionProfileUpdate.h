/*
 * Adds one native request kind to the shared subscription steps: create, fill through the
 * inherited setters, then start.
 */
#pragma once
// TKD::Rest::TkdRESTSubscriptionProfileUpdate: changes a subscription's profile.
#include "TKD/Rest/TkdRESTSubscriptionRequest.h"

namespace TKD::Rest {

class TkdRESTSubscriptionProfileUpdate : public TkdRESTSubscriptionRequest {
public:
    static std::shared_ptr<TkdRESTSubscriptionProfileUpdate> create(UiContext& ctx, uint64_t subscriptionId)
    {
        return make<TkdRESTSubscriptionProfileUpdate>(ctx, subscriptionId);
    }

protected:
    void startNative() override;

private:
    // make() in the base runs new on this class, which the private constructor would otherwise
    // forbid.
    friend class TkdRESTRequest;
    TkdRESTSubscriptionProfileUpdate(UiContext& ctx, uint64_t subscriptionId);
};

} // namespace TKD::Rest
