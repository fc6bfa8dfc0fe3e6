#pragma once
// TKL::Stripe::TSRStripeBankStatus: the state of the user's Stripe payout account.
#include "TallikRest/Json.h"

#include <QString>

namespace TKL::Stripe {

struct TSRStripeBankStatus {
    QString status = "not_connected";
    bool active = false;

    // "status" (text or null) and "active" (truth value or null); another type throws.
    static TSRStripeBankStatus fromJson(const TallikRest::Json& answer)
    {
        TSRStripeBankStatus s;
        if (auto t = TallikRest::JsonRead::text(answer, "status")) s.status = *t;
        if (auto a = TallikRest::JsonRead::boolean(answer, "active")) s.active = *a;
        return s;
    }

    bool isNotConnected() const { return status == "not_connected"; }
    bool isUncompleted() const { return status == "onboarding" || status == "requirements_errors"; }
    bool isReviewInProgress() const { return status == "details_submitted"; }
    bool isChargesAllowed() const { return status == "charges_enabled"; }
    bool equals(const TSRStripeBankStatus* other) const
    {
        return other && other->status == status && other->active == active;
    }
    bool operator==(const TSRStripeBankStatus&) const = default;
};

} // namespace TKL::Stripe
