#pragma once
// TallikRest::Stripe::StripeApi: the service's Stripe checkouts: a card top-up (with the fraud
// status the service may report instead) and an invoice's payment address. Neither fails: a
// failure is an empty result. Holds no state.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Json.h"
#include "TallikRest/Stripe/StripeRefillResult.h"

namespace TKD {
class UiContext;
}

namespace TallikRest::Stripe {

class StripeApi {
public:
    explicit StripeApi(TKD::UiContext& ctx) : m_ctx(ctx) {}
    static StripeApi& shared(TKD::UiContext& ctx);

    Completion<StripeRefillResult>::Ptr refillWithStripe(const AccessToken& token, const QString& subscriptionId);
    Completion<std::optional<QString>>::Ptr getInvoicePaymentUrl(const AccessToken& token, const QString& messageId);

    // The fraud status of a refused top-up's answer: "error_description"."softphone_fraud_detected"
    // as text, or its first element when it is a list.
    static std::optional<QString> fraudStatusOf(const Json& response);

private:
    TKD::UiContext& m_ctx;
};

} // namespace TallikRest::Stripe
