/*
 * Builds a context's API families, all on the same UiContext, and passes a restored access token
 * on to ServerRequest.
 */
#include "TallikRest/RestApi.h"

#include "TKD/UiContext.h"
#include "TallikRest/ServerRequest.h"

namespace TallikRest {

void HandlerApi::notifyAccessTokenRestored(TKD::UiContext& ctx)
{
    // The token is read from the app config here, so the new one must be stored before this call.
    ServerRequest::onAccessTokenUpdated(ctx, AccessToken::fromAppConfig(ctx));
}

RestApi::RestApi(TKD::UiContext& ctx)
    : account(ctx), captcha(ctx), contacts(ctx), group(ctx), storage(ctx), stripe(ctx), ugc(ctx)
{}

RestApi& RestApi::get(TKD::UiContext& ctx)
{
    return ctx.single<RestApi>();
}

} // namespace TallikRest
