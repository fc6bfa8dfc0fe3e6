#pragma once
// TKD::Rest::TkdRESTWidgetUpdateConfiguration: replaces the configuration (call flow, JSON text)
// of a subscription; the window's subscription list takes it on success.
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTWidgetUpdateConfiguration : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTWidgetUpdateConfiguration> create(UiContext& ctx, const QString& configuration,
                                                                    uint64_t subscriptionId)
    {
        return make<TkdRESTWidgetUpdateConfiguration>(ctx, configuration, subscriptionId);
    }

    // Calls done with the error, or with nothing on success.
    void start(Done done);

private:
    friend class TkdRESTRequest;
    TkdRESTWidgetUpdateConfiguration(UiContext& ctx, const QString& configuration, uint64_t subscriptionId);
};

} // namespace TKD::Rest
