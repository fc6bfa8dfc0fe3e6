/*
 * Takes the token from the context's single AccessTokenSource; while no reader is installed, the
 * token is empty.
 */
#include "TallikRest/AccessToken.h"

#include "TKD/UiContext.h"

namespace TallikRest {

AccessToken AccessToken::fromAppConfig(TKD::UiContext& ctx)
{
    auto& source = ctx.single<AccessTokenSource>();
    return AccessToken{source.read ? source.read() : QString()};
}

} // namespace TallikRest
