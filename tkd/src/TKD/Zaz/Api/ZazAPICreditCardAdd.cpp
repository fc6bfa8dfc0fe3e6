#include "TKD/Zaz/Api/ZazAPICreditCardAdd.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPICreditCardAdd::ZazAPICreditCardAdd(UiContext& ctx)
    : ZazRequestWithStart(ctx, ctx.zaz.api_cca_create(netClientPtr(ctx), queue(ctx)))
{}

void ZazAPICreditCardAdd::onCompleted()
{
    m_url = Tkd::str(m_ctx.zaz.api_cca_url(handle()));
}

} // namespace TKD::Zaz::Api
