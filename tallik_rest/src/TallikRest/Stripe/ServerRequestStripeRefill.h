/*
 * Binds the shared checkout request to the top-up path and to its one identifier,
 * "subscription_id"; the rest of the behaviour comes from StripeCheckoutRequest. Callers use
 * createRequest, which supplies the base address.
 */
#pragma once
// TallikRest::Stripe::ServerRequestStripeRefill: asks the service for a card top-up checkout session
// (POST tallik/stripe/reload_checkout_session).
#include "TallikRest/Stripe/StripeCheckoutRequest.h"

namespace TallikRest::Stripe {

class ServerRequestStripeRefill : public StripeCheckoutRequest {
public:
    static constexpr const char* kPath = "tallik/stripe/reload_checkout_session";

    static std::shared_ptr<ServerRequestStripeRefill> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                    QString subscriptionId);
    // Public because std::make_shared in createRequest has to reach it.
    ServerRequestStripeRefill(TKD::UiContext& ctx, QString baseUrl, AccessToken token, QString subscriptionId)
        : StripeCheckoutRequest(ctx, std::move(baseUrl), kPath, std::move(token), "subscription_id",
                                std::move(subscriptionId))
    {}
};

} // namespace TallikRest::Stripe
