#pragma once
// TKL::Ivr::IvrSettings: the flow-wide settings of a call flow, each optional (not written when none).
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace TKL::Ivr {

struct IvrSettings {
    std::optional<int64_t> attempts;
    std::optional<int64_t> timeout;
    std::optional<QString> voice;
    std::optional<QString> repeatKey;
    std::optional<QString> adminPin;
    std::optional<bool> visual;

    static IvrSettings fromJson(const TallikRest::Json& json);
    // "attempts" goes out twice, also as "timeout_limit" (which is never read).
    TallikRest::Json toJson() const;
    IvrSettings clone() const { return *this; }
    bool equalsTo(const IvrSettings& other) const { return *this == other; }
    bool operator==(const IvrSettings&) const = default;
};

} // namespace TKL::Ivr
