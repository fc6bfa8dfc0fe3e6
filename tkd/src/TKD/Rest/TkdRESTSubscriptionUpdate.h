/*
 * Adds only the native kind and its subscription id; filling, starting and the list update follow
 * the shared base class.
 */
#pragma once
// TKD::Rest::TkdRESTSubscriptionUpdate: changes a subscription (its country and social ids).
#include "TKD/Rest/TkdRESTSubscriptionRequest.h"

namespace TKD::Rest {

class TkdRESTSubscriptionUpdate : public TkdRESTSubscriptionRequest {
public:
    static std::shared_ptr<TkdRESTSubscriptionUpdate> create(UiContext& ctx, uint64_t subscriptionId)
    {
        return make<TkdRESTSubscriptionUpdate>(ctx, subscriptionId);
    }

protected:
    void startNative() override;

private:
    // Lets make() in the base reach the private constructor, so instances are created already held
    // by a shared_ptr.
    friend class TkdRESTRequest;
    TkdRESTSubscriptionUpdate(UiContext& ctx, uint64_t subscriptionId);
};

} // namespace TKD::Rest
