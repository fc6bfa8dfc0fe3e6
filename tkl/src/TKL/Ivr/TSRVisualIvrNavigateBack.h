#pragma once
// TKL::Ivr::TSRVisualIvrNavigateBack: goes back to the previous menu of a running call's visual
// call flow. Made with std::make_shared.
#include "TKL/Ivr/TSRVisualIvrRequest.h"

namespace TKL::Ivr {

class TSRVisualIvrNavigateBack : public TSRVisualIvrRequest {
public:
    // POST {"serial", "type": "action", "direction": "back"}.
    TSRVisualIvrNavigateBack(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                             const QString& callId, const QString& serial);
    QString className() const override { return "TSRVisualIvrNavigateBack"; }
};

} // namespace TKL::Ivr
