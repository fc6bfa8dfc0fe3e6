#pragma once
// TKL::Ivr::TSRGoogleTimezone: the time-zone id at a position; result: QString.
// Made with std::make_shared; its UI thread only.
#include "TKL/Ivr/GeoCode.h"
#include "TKL/TallikServerRequest.h"

namespace TKL::Ivr {

class TSRGoogleTimezone : public TallikServerRequest {
public:
    // nowMs: the current time in milliseconds since the epoch (the clock's when not given).
    TSRGoogleTimezone(TKD::UiContext& ctx, const GeoCode& position, std::optional<int64_t> nowMs = std::nullopt);
    QString className() const override { return "TSRGoogleTimezone"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

} // namespace TKL::Ivr
