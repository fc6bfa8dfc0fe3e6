#include "TKD/Rest/TkdRESTDeviceSessionRemoveRequest.h"

#include "TKD/TkdDeviceSessionList.h"
#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTDeviceSessionRemoveRequest::TkdRESTDeviceSessionRemoveRequest(UiContext& ctx, uint32_t sessionId)
    : TkdRESTRequest(ctx, ctx.rest.dsrr_create(queue(ctx), sessionId))
{}

void TkdRESTDeviceSessionRemoveRequest::registered()
{
    m_ctx.rest.dsrr_setDeviceSessionList(handle(), TkdDeviceSessionList::currentHandle(m_ctx));
}

void TkdRESTDeviceSessionRemoveRequest::start(Done done)
{
    startWith(std::move(done), m_ctx.rest.dsrr_start);
}

} // namespace TKD::Rest
