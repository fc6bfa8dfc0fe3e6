/*
 * Creates the top-up checkout request against the API address of the window's context, moving the
 * token and subscription id into it and returning it under shared ownership.
 */
#include "TallikRest/Stripe/ServerRequestStripeRefill.h"

#include "TKD/UiContext.h"

namespace TallikRest::Stripe {

std::shared_ptr<ServerRequestStripeRefill> ServerRequestStripeRefill::createRequest(TKD::UiContext& ctx,
                                                                                    AccessToken token,
                                                                                    QString subscriptionId)
{
    return std::make_shared<ServerRequestStripeRefill>(ctx, ctx.tkd.apiURL(), std::move(token),
                                                       std::move(subscriptionId));
}

} // namespace TallikRest::Stripe
