#pragma once
// TallikRest::Stripe::StripeCheckoutRequest: the shape of the service's Stripe checkout requests:
// POST a JSON body of one entry with the caller's token, read the answer's "url" (text or null).
#include "TallikRest/ServerRequest.h"

#include <optional>

namespace TallikRest::Stripe {

class StripeCheckoutRequest : public ServerRequest {
public:
    StripeCheckoutRequest(TKD::UiContext& ctx, QString baseUrl, const char* path, AccessToken token, const char* key,
                          QString value);

    Completion<std::optional<QString>>::Ptr run();

private:
    AccessToken m_token;
    const char* m_key;
    QString m_value;
};

} // namespace TallikRest::Stripe
