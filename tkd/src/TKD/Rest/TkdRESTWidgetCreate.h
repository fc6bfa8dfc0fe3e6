#pragma once
// TKD::Rest::TkdRESTWidgetCreate: creates a subscription (call flow) from a configuration template.
#include "TKD/Rest/TkdRESTSubscriptionRequest.h"

namespace TKD::Rest {

class TkdRESTWidgetCreate : public TkdRESTSubscriptionRequest {
public:
    static std::shared_ptr<TkdRESTWidgetCreate> create(UiContext& ctx, int32_t templateId)
    {
        return make<TkdRESTWidgetCreate>(ctx, templateId);
    }

protected:
    void startNative() override;

private:
    friend class TkdRESTRequest;
    TkdRESTWidgetCreate(UiContext& ctx, int32_t templateId);
};

} // namespace TKD::Rest
