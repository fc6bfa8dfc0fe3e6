#include "TallikRest/Stripe/StripeUrlAnswer.h"

namespace TallikRest::Stripe::Detail {

Completion<std::optional<QString>>::Ptr postForUrl(ServerRequest& request, TKD::UiContext& ctx,
                                                   const AccessToken& token, const char* key, const QString& value)
{
    ServerRequestParams p;
    p._setAccessToken(token);
    p.setHeader("Content-Type", "application/json");
    p.body[key] = value.toStdString();
    auto out = Completion<std::optional<QString>>::make();
    request.execute(request.url(), std::move(p), Performs::postJson(ctx))
        ->then([&ctx, out](const Json* answer, std::exception_ptr error) {
            if (!answer) return out->fail(error);
            try {
                out->complete(ServerRequest::parseResponse(ctx, *answer, [](const Json& j) {
                    return JsonRead::text(j, "url");
                }));
            } catch (...) {
                out->fail(std::current_exception());
            }
        });
    return out;
}

} // namespace TallikRest::Stripe::Detail
