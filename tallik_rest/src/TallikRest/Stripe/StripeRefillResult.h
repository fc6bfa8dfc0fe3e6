#pragma once
// TallikRest::Stripe::StripeRefillResult: the card top-up checkout address, or the fraud status the
// service reported instead; neither after any other failure.
#include <QString>

#include <optional>

namespace TallikRest::Stripe {

struct StripeRefillResult {
    std::optional<QString> url;
    std::optional<QString> fraudDetectedStatus;
};

} // namespace TallikRest::Stripe
