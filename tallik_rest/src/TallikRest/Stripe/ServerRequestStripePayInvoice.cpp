/*
 * Creates the invoice checkout request with the API address taken from the window's context. The
 * token and message id are taken by value and moved on, and the shared ownership lets the request
 * outlive its creator.
 */
#include "TallikRest/Stripe/ServerRequestStripePayInvoice.h"

#include "TKD/UiContext.h"

namespace TallikRest::Stripe {

std::shared_ptr<ServerRequestStripePayInvoice> ServerRequestStripePayInvoice::createRequest(TKD::UiContext& ctx,
                                                                                            AccessToken token,
                                                                                            QString messageId)
{
    return std::make_shared<ServerRequestStripePayInvoice>(ctx, ctx.tkd.apiURL(), std::move(token),
                                                           std::move(messageId));
}

} // namespace TallikRest::Stripe
