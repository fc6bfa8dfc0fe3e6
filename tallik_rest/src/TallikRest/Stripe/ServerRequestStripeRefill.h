#pragma once
// TallikRest::Stripe::ServerRequestStripeRefill: asks the service for a card top-up checkout
// session (POST tallik/stripe/reload_checkout_session).
#include "TallikRest/ServerRequest.h"

namespace TallikRest::Stripe {

class ServerRequestStripeRefill : public ServerRequest {
public:
    static constexpr const char* kPath = "tallik/stripe/reload_checkout_session";

    static std::shared_ptr<ServerRequestStripeRefill> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                    QString subscriptionId);
    ServerRequestStripeRefill(TKD::UiContext& ctx, QString baseUrl, AccessToken token, QString subscriptionId);

    // The answer's "url" (text or null).
    Completion<std::optional<QString>>::Ptr run();

private:
    AccessToken m_token;
    QString m_subscriptionId;
};

} // namespace TallikRest::Stripe
