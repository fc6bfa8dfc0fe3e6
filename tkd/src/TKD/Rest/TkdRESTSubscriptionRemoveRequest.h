#pragma once
// TKD::Rest::TkdRESTSubscriptionRemoveRequest: removes a subscription; the native request updates
// the session's subscription list when it succeeds.
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTSubscriptionRemoveRequest : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTSubscriptionRemoveRequest> create(UiContext& ctx, uint64_t subscriptionId)
    {
        return make<TkdRESTSubscriptionRemoveRequest>(ctx, subscriptionId);
    }

    // Calls done with the error, or with nothing on success.
    void start(Done done);

protected:
    void registered() override;

private:
    friend class TkdRESTRequest;
    TkdRESTSubscriptionRemoveRequest(UiContext& ctx, uint64_t subscriptionId);
};

} // namespace TKD::Rest
