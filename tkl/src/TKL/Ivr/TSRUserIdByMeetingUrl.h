#pragma once
// TKL::Ivr::TSRUserIdByMeetingUrl: finds the subscription that owns a meeting link; result: its id (int64_t).
// Made with std::make_shared; its UI thread only.
#include "TKL/Utils/TSRJsonRequest.h"

namespace TKL::Ivr {

class TSRUserIdByMeetingUrl : public Utils::TSRJsonRequest {
public:
    TSRUserIdByMeetingUrl(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                          const QString& meetingUrl);
    QString className() const override { return "TSRUserIdByMeetingUrl"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override;
};

} // namespace TKL::Ivr
