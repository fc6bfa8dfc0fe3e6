#pragma once
// TKL::AccessControl::TSRGetAccessControl: reads a subscription's access-control configuration;
// result: AccessControlConfig. Made with std::make_shared; its UI thread only.
#include "TKL/AccessControl/AccessControlConfig.h"
#include "TKL/Utils/TSRJsonRequest.h"

namespace TKL::AccessControl {

class TSRGetAccessControl : public Utils::TSRJsonRequest {
public:
    TSRGetAccessControl(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                        int64_t subscriptionId, std::optional<int64_t> personaId = std::nullopt);
    QString className() const override { return "TSRGetAccessControl"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override { return AccessControlConfig::fromJson(answer); }
};

} // namespace TKL::AccessControl
