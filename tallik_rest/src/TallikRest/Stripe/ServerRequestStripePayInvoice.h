#pragma once
// TallikRest::Stripe::ServerRequestStripePayInvoice: asks the service for the checkout address of an invoice sent in a chat
// (POST tallik/stripe/connect/checkout).
#include "TallikRest/Stripe/StripeCheckoutRequest.h"

namespace TallikRest::Stripe {

class ServerRequestStripePayInvoice : public StripeCheckoutRequest {
public:
    static constexpr const char* kPath = "tallik/stripe/connect/checkout";

    static std::shared_ptr<ServerRequestStripePayInvoice> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                        QString messageId);
    ServerRequestStripePayInvoice(TKD::UiContext& ctx, QString baseUrl, AccessToken token, QString messageId)
        : StripeCheckoutRequest(ctx, std::move(baseUrl), kPath, std::move(token), "message_id", std::move(messageId))
    {}
};

} // namespace TallikRest::Stripe
