#pragma once
// TKL::Ivr::IvrPreset: the ready-made call flow a widget runs ("forward", "ring_simultaneous", …)
// with its target: a subscription, or the telephone number of a "forward".
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace TKL::Ivr {

struct IvrPreset {
    QString id = "0";
    std::optional<int64_t> subscriptionId;
    std::optional<QString> number;

    // The preset of an answer body; throws for a missing "ivr" or a member of another type.
    static IvrPreset parse(const QString& body);
    static IvrPreset fromJson(const TallikRest::Json& answer);
    // {"ivr": {"id", "numbers" | "redirect_to_subscription_id"}}.
    TallikRest::Json toJson() const;
    IvrPreset clone() const { return *this; }
    bool equals(const IvrPreset& other) const { return *this == other; }
    bool operator==(const IvrPreset&) const = default;
};

} // namespace TKL::Ivr
