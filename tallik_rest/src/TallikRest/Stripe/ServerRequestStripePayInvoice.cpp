#include "TallikRest/Stripe/ServerRequestStripePayInvoice.h"

#include "TKD/UiContext.h"
#include "TallikRest/Stripe/StripeUrlAnswer.h"

namespace TallikRest::Stripe {

std::shared_ptr<ServerRequestStripePayInvoice> ServerRequestStripePayInvoice::createRequest(TKD::UiContext& ctx,
                                                                                            AccessToken token,
                                                                                            QString messageId)
{
    return std::make_shared<ServerRequestStripePayInvoice>(ctx, ctx.tkd.apiURL(), std::move(token),
                                                           std::move(messageId));
}

ServerRequestStripePayInvoice::ServerRequestStripePayInvoice(TKD::UiContext& ctx, QString baseUrl, AccessToken token,
                                                             QString messageId)
    : ServerRequest(ctx, nullptr, std::move(baseUrl), kPath), m_token(std::move(token)), m_messageId(std::move(messageId))
{
}

Completion<std::optional<QString>>::Ptr ServerRequestStripePayInvoice::run()
{
    return Detail::postForUrl(*this, m_ctx, m_token, "message_id", m_messageId);
}

} // namespace TallikRest::Stripe
