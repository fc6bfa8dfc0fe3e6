#pragma once
// TKL::AccessControl::AccessControl: one access rule of a subscription: a caller category and the
// per-minute prices (dollars) it pays. Prices come in as texts and go out as numbers.
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace TKL::AccessControl {

struct AccessControl {
    std::optional<int64_t> id;
    QString category;
    double callPrice = 0;
    double messagePrice = 0;

    // "category" is required; a price present but not a text throws; one that does not parse is 0.
    static AccessControl fromJson(const TallikRest::Json& json);
    // {"id", "category", "call_price", "message_price"}.
    TallikRest::Json toJson() const;
    AccessControl clone() const { return *this; }
    bool operator==(const AccessControl&) const = default;
};

} // namespace TKL::AccessControl
