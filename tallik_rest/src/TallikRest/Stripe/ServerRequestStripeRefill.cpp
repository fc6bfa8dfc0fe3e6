#include "TallikRest/Stripe/ServerRequestStripeRefill.h"

#include "TKD/UiContext.h"
#include "TallikRest/Stripe/StripeUrlAnswer.h"

namespace TallikRest::Stripe {

std::shared_ptr<ServerRequestStripeRefill> ServerRequestStripeRefill::createRequest(TKD::UiContext& ctx,
                                                                                    AccessToken token,
                                                                                    QString subscriptionId)
{
    return std::make_shared<ServerRequestStripeRefill>(ctx, ctx.tkd.apiURL(), std::move(token),
                                                       std::move(subscriptionId));
}

ServerRequestStripeRefill::ServerRequestStripeRefill(TKD::UiContext& ctx, QString baseUrl, AccessToken token,
                                                     QString subscriptionId)
    : ServerRequest(ctx, nullptr, std::move(baseUrl), kPath)
    , m_token(std::move(token))
    , m_subscriptionId(std::move(subscriptionId))
{
}

Completion<std::optional<QString>>::Ptr ServerRequestStripeRefill::run()
{
    return Detail::postForUrl(*this, m_ctx, m_token, "subscription_id", m_subscriptionId);
}

} // namespace TallikRest::Stripe
