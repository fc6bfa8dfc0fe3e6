#include "TKD/Zaz/Api/ZazAPICreditCardDel.h"

#include "TKD/RequestSeams.h"
#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPICreditCardDel::ZazAPICreditCardDel(UiContext& ctx)
    : ZazRequestWithStart(ctx, ctx.zaz.api_ccd_create(netClientPtr(ctx), queue(ctx)))
{}

void ZazAPICreditCardDel::onCompleted()
{
    if (const auto& hook = m_ctx.single<RequestHooks>().onCreaditCardDelRequestCompleted) hook();
}

} // namespace TKD::Zaz::Api
