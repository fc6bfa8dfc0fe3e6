#include "TKD/Zaz/Api/ZazAPIMeetingAcceptInvite.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPIMeetingAcceptInvite::ZazAPIMeetingAcceptInvite(UiContext& ctx, uint64_t meetingId)
    : ZazAPIRequest(ctx, ctx.zaz.api_mai_create(netClientPtr(ctx), queue(ctx), meetingId))
{}

} // namespace TKD::Zaz::Api
