#include "TKD/Zaz/Api/ZazAPIWalletSetAutoTopUp.h"

#include "TKD/RequestSeams.h"
#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPIWalletSetAutoTopUp::ZazAPIWalletSetAutoTopUp(UiContext& ctx, uint64_t amount)
    : ZazRequestWithStart(ctx, ctx.zaz.api_wsat_create(netClientPtr(ctx), queue(ctx), amount)), m_amount(amount)
{}

void ZazAPIWalletSetAutoTopUp::onCompleted()
{
    if (const auto& hook = m_ctx.single<RequestHooks>().onSetAutoTopupRequestCompleted) hook(m_amount);
}

} // namespace TKD::Zaz::Api
