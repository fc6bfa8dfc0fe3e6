/*
 * Supplies the native create and start calls for a profile change; callbacks and setters come from
 * the base class.
 */
#include "TKD/Rest/TkdRESTSubscriptionProfileUpdate.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTSubscriptionProfileUpdate::TkdRESTSubscriptionProfileUpdate(UiContext& ctx, uint64_t subscriptionId)
    : TkdRESTSubscriptionRequest(ctx, ctx.rest.spu_create(queue(ctx), subscriptionId))
{}

void TkdRESTSubscriptionProfileUpdate::startNative()
{
    m_ctx.rest.spu_start(handle());
}

} // namespace TKD::Rest
