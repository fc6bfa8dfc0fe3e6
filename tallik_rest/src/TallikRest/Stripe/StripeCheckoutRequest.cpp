#include "TallikRest/Stripe/StripeCheckoutRequest.h"

namespace TallikRest::Stripe {

StripeCheckoutRequest::StripeCheckoutRequest(TKD::UiContext& ctx, QString baseUrl, const char* path, AccessToken token,
                                             const char* key, QString value)
    : ServerRequest(ctx, nullptr, std::move(baseUrl), path),
      m_token(std::move(token)),
      m_key(key),
      m_value(std::move(value))
{}

Completion<std::optional<QString>>::Ptr StripeCheckoutRequest::run()
{
    ServerRequestParams p;
    p._setAccessToken(m_token);
    p.setHeader("Content-Type", "application/json");
    p.body[m_key] = m_value.toStdString();
    auto out = Completion<std::optional<QString>>::make();
    TKD::UiContext& ctx = m_ctx;
    execute(url(), std::move(p), Performs::postJson(ctx))
        ->then([&ctx, out](const Json* answer, std::exception_ptr error) {
            if (!answer) return out->fail(error);
            try {
                out->complete(parseResponse(ctx, *answer, [](const Json& j) { return JsonRead::text(j, "url"); }));
            } catch (...) {
                out->fail(std::current_exception());
            }
        });
    return out;
}

} // namespace TallikRest::Stripe
