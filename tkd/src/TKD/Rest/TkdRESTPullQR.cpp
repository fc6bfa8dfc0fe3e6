#include "TKD/Rest/TkdRESTPullQR.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTPullQR::TkdRESTPullQR(UiContext& ctx) : TkdRESTRequest(ctx, ctx.rest.pqr_create(queue(ctx))) {}

void TkdRESTPullQR::start(Failed onFailed, Completed onCompleted, const QString& sessionId)
{
    setCallbacks(std::move(onCompleted), std::move(onFailed));
    if (handle()) m_ctx.rest.pqr_start(handle(), m_ctx.tkd.tmpStr1(sessionId));
}

void TkdRESTPullQR::onCompleted()
{
    const TkdRESTLoginInfo info = TkdRESTLoginInfo::fromNative(m_ctx.rest.pqr_loginInfo(handle()));
    if (info.isValid())
        m_loginInfo = info;
    else
        m_sessionId = Tkd::str(m_ctx.rest.pqr_sessionId(handle()));
    TkdRESTRequest::onCompleted();
}

} // namespace TKD::Rest
