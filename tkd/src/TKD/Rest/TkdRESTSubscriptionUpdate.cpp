/*
 * Supplies the native create and start calls for a subscription change; the base class does the
 * rest.
 */
#include "TKD/Rest/TkdRESTSubscriptionUpdate.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTSubscriptionUpdate::TkdRESTSubscriptionUpdate(UiContext& ctx, uint64_t subscriptionId)
    : TkdRESTSubscriptionRequest(ctx, ctx.rest.su_create(queue(ctx), subscriptionId))
{}

void TkdRESTSubscriptionUpdate::startNative()
{
    m_ctx.rest.su_start(handle());
}

} // namespace TKD::Rest
