#include "TKD/Zaz/Api/ZazAPIWalletLoad.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPIWalletLoad::ZazAPIWalletLoad(UiContext& ctx)
    : ZazRequestWithStart(ctx, ctx.zaz.api_wl_create(netClientPtr(ctx), queue(ctx)))
{}

void ZazAPIWalletLoad::onCompleted()
{
    const tkd_zaz_WalletState state = m_ctx.zaz.api_wl_state(handle());
    m_balance = state.balance;
    m_value1 = state.value1;
    m_autoTopUpAmount = state.autoTopUpAmount;
    m_card = TkdCreditCardInfo::fromRecord(m_ctx.zaz.api_wl_cardInfo(handle()));
}

} // namespace TKD::Zaz::Api
