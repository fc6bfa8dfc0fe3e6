#include "TKD/Rest/TkdRESTWidgetUpdateConfiguration.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTWidgetUpdateConfiguration::TkdRESTWidgetUpdateConfiguration(UiContext& ctx, const QString& configuration,
                                                                   uint64_t subscriptionId)
    : TkdRESTRequest(ctx, ctx.rest.wuc_create(queue(ctx), subscriptionId))
{
    if (!handle()) return;
    m_ctx.rest.wuc_swapConfiguration(handle(), m_ctx.tkd.tmpStr1(configuration));
    // The list takes the new configuration once the service has it, so a flow read again shows it.
    m_ctx.rest.subr_setSubscriptionList(handle(), TkdSubscriptionList::currentHandle(m_ctx));
}

void TkdRESTWidgetUpdateConfiguration::start(Done done)
{
    startWith(std::move(done), m_ctx.rest.wuc_start);
}

} // namespace TKD::Rest
