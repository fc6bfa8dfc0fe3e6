/*
 * Binds the native removal request and gives it the window's current subscription list before the
 * start.
 */
#include "TKD/Rest/TkdRESTSubscriptionRemoveRequest.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTSubscriptionRemoveRequest::TkdRESTSubscriptionRemoveRequest(UiContext& ctx, uint64_t subscriptionId)
    : TkdRESTRequest(ctx, ctx.rest.srr_create(queue(ctx), subscriptionId))
{}

void TkdRESTSubscriptionRemoveRequest::registered()
{
    // No null check is needed: make() calls this only with a native handle.
    m_ctx.rest.srr_setSubscriptionList(handle(), TkdSubscriptionList::currentHandle(m_ctx));
}

void TkdRESTSubscriptionRemoveRequest::start(Done done)
{
    startWith(std::move(done), m_ctx.rest.srr_start);
}

} // namespace TKD::Rest
