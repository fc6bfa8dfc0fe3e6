#pragma once
// TKL::Ivr::TSRSetIvrPreset: sets the preset of a call-flow widget; result: the IvrPreset read back.
// Made with std::make_shared; its UI thread only.
#include "TKL/Utils/TSRJsonRequest.h"
#include "TKL/Ivr/IvrPreset.h"

namespace TKL::Ivr {

class TSRSetIvrPreset : public Utils::TSRJsonRequest {
public:
    TSRSetIvrPreset(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl, const IvrPreset& preset,
                    std::optional<int64_t> personaId, int64_t widgetId);
    QString className() const override { return "TSRSetIvrPreset"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override;
};

} // namespace TKL::Ivr
