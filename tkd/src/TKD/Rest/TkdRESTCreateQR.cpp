#include "TKD/Rest/TkdRESTCreateQR.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTCreateQR::TkdRESTCreateQR(UiContext& ctx) : TkdRESTRequest(ctx, ctx.rest.cqr_create(queue(ctx))) {}

void TkdRESTCreateQR::start(Failed onFailed, Completed onCompleted)
{
    setCallbacks(std::move(onCompleted), std::move(onFailed));
    if (handle()) m_ctx.rest.cqr_start(handle());
}

void TkdRESTCreateQR::onCompleted()
{
    m_sessionId = Tkd::str(m_ctx.rest.cqr_info(handle()).id);
    TkdRESTRequest::onCompleted();
}

} // namespace TKD::Rest
