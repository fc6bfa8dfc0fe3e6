#include "TKD/Zaz/Api/ZazAPIMeetingRejectInvite.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPIMeetingRejectInvite::ZazAPIMeetingRejectInvite(UiContext& ctx, uint64_t meetingId)
    : ZazAPIRequest(ctx, ctx.zaz.api_mri_create(netClientPtr(ctx), queue(ctx), meetingId))
{}

} // namespace TKD::Zaz::Api
