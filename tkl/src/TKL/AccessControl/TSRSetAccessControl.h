#pragma once
// TKL::AccessControl::TSRSetAccessControl: stores a subscription's access-control configuration
// (encoded when the request is made); result: the configuration as the server keeps it.
#include "TKL/AccessControl/AccessControlConfig.h"
#include "TKL/Utils/TSRJsonRequest.h"

namespace TKL::AccessControl {

class TSRSetAccessControl : public Utils::TSRJsonRequest {
public:
    TSRSetAccessControl(TKD::UiContext& ctx, TokenSource accessTokenSource, const AccessControlConfig& config,
                        const QString& baseUrl, int64_t subscriptionId,
                        std::optional<int64_t> personaId = std::nullopt);
    QString className() const override { return "TSRSetAccessControl"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override { return AccessControlConfig::fromJson(answer); }
};

} // namespace TKL::AccessControl
