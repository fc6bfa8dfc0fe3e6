#include "TKD/Zaz/Api/ZazAPILookupUser.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

ZazAPILookupUser::ZazAPILookupUser(UiContext& ctx)
    : ZazAPIRequest(ctx, ctx.zaz.api_ulr_create(netClientPtr(ctx), queue(ctx)))
{}

void ZazAPILookupUser::start(const QString& accessCode, Completed onCompleted, Failed onFailed)
{
    if (handle()) m_ctx.zaz.api_ulr_setParams(handle(), m_ctx.tkd.tmpStr1(accessCode));
    startRequest(std::move(onCompleted), std::move(onFailed), 0);
}

void ZazAPILookupUser::onCompleted()
{
    const tkd_zaz_ULRResult r = m_ctx.zaz.api_ulr_result(handle());
    m_userId = r.userId;
    m_secondId = r.value2;
    m_status = r.state;
}

} // namespace TKD::Zaz::Api
