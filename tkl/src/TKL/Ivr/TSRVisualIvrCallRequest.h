#pragma once
// TKL::Ivr::TSRVisualIvrCallRequest: asks to be connected to a member of the company directory
// of a running call's visual call flow. Made with std::make_shared.
#include "TKL/Ivr/TSRVisualIvrRequest.h"

namespace TKL::Ivr {

class TSRVisualIvrCallRequest : public TSRVisualIvrRequest {
public:
    // POST {"key": the member's id, "serial", "type": "redirect", "key_type": "subscription_id"}.
    TSRVisualIvrCallRequest(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                            const QString& callId, const QString& serial, const QString& key);
    QString className() const override { return "TSRVisualIvrCallRequest"; }
};

} // namespace TKL::Ivr
