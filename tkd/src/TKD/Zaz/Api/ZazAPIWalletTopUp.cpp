#include "TKD/Zaz/Api/ZazAPIWalletTopUp.h"

#include "TKD/RequestSeams.h"
#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPIWalletTopUp::ZazAPIWalletTopUp(UiContext& ctx, uint64_t amount, bool storedCard)
    : ZazRequestWithStart(ctx, ctx.zaz.api_wtu_create(netClientPtr(ctx), queue(ctx), amount, storedCard ? 1 : 0)),
      m_amount(amount),
      m_storedCard(storedCard)
{}

void ZazAPIWalletTopUp::onCompleted()
{
    if (m_storedCard) {
        if (const auto& hook = m_ctx.single<RequestHooks>().onTopUpRequestCompleted) hook(m_amount);
    } else {
        m_paymentUrl = Tkd::str(m_ctx.zaz.api_wtu_url(handle()));
    }
}

} // namespace TKD::Zaz::Api
