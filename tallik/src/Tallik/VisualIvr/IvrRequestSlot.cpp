/*
 * Holds one request at a time; a finished one stays held until the next send or dispose.
 */
#include "Tallik/VisualIvr/IvrRequestSlot.h"

namespace Tallik::VisualIvr {

bool IvrRequestSlot::send(std::shared_ptr<TKL::TallikServerRequest> request,
                          TKL::TallikServerRequest::OnSuccess onSuccess, TKL::TallikServerRequest::OnError onError)
{
    // The refused request is released unstarted, and neither callback is called.
    if (isRunning()) return false;
    dispose();
    m_request = std::move(request);
    m_request->start(std::move(onSuccess), std::move(onError));
    return true;
}

void IvrRequestSlot::dispose()
{
    if (m_request) m_request->dispose();
    m_request.reset();
}

} // namespace Tallik::VisualIvr
