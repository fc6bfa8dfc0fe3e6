/*
 * Supplies the native create call, which takes a template id, and the native start call.
 */
#include "TKD/Rest/TkdRESTWidgetCreate.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTWidgetCreate::TkdRESTWidgetCreate(UiContext& ctx, int32_t templateId)
    : TkdRESTSubscriptionRequest(ctx, ctx.rest.wcr_create(queue(ctx), templateId))
{}

void TkdRESTWidgetCreate::startNative()
{
    m_ctx.rest.wcr_start(handle());
}

} // namespace TKD::Rest
