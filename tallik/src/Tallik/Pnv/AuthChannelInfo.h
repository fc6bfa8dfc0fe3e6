#pragma once
// Tallik::Pnv::AuthChannelInfo: what is known of the verification channels of one country: the
// service's answer or the failure of the query, and the application time it arrived.
#include "TKD/Rest/TkdAuthChannelInfo.h"
#include "TKD/Rest/TkdRESTError.h"

#include <cstdint>
#include <optional>

namespace Tallik::Pnv {

struct AuthChannelInfo {
    static constexpr uint64_t kMaxAgeMs = 600000;

    std::optional<TKD::Rest::TkdAuthChannelInfo> info;
    std::optional<TKD::Rest::TkdRESTError> error;
    uint64_t time = 0;

    // More than kMaxAgeMs since it arrived; exactly kMaxAgeMs is still fresh.
    bool isExpired(uint64_t nowMs) const { return nowMs > time && nowMs - time > kMaxAgeMs; }
};

} // namespace Tallik::Pnv
