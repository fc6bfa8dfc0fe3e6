#pragma once
// TKL::Ivr::TSRGetIvrPreset: reads the preset of a call-flow widget; result: IvrPreset.
// Made with std::make_shared; its UI thread only.
#include "TKL/Utils/TSRJsonRequest.h"
#include "TKL/Ivr/IvrPreset.h"

namespace TKL::Ivr {

class TSRGetIvrPreset : public Utils::TSRJsonRequest {
public:
    TSRGetIvrPreset(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl, int64_t widgetId,
                    std::optional<int64_t> personaId = std::nullopt);
    QString className() const override { return "TSRGetIvrPreset"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override;
};

} // namespace TKL::Ivr
