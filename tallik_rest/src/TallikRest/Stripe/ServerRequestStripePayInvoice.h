#pragma once
// TallikRest::Stripe::ServerRequestStripePayInvoice: asks the service for the checkout address of
// an invoice sent in a chat (POST tallik/stripe/connect/checkout).
#include "TallikRest/ServerRequest.h"

namespace TallikRest::Stripe {

class ServerRequestStripePayInvoice : public ServerRequest {
public:
    static constexpr const char* kPath = "tallik/stripe/connect/checkout";

    static std::shared_ptr<ServerRequestStripePayInvoice> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                        QString messageId);
    ServerRequestStripePayInvoice(TKD::UiContext& ctx, QString baseUrl, AccessToken token, QString messageId);

    // The answer's "url" (text or null).
    Completion<std::optional<QString>>::Ptr run();

private:
    AccessToken m_token;
    QString m_messageId;
};

} // namespace TallikRest::Stripe
