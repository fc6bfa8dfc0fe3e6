#include "TKD/Handle.h"
#include "ZAZ/API/UxZAZDelegate.h"

#include "Log/Log.h"
#include "ZAZ/UxErrorObject.h"

namespace ZAZ::API {

void UxZAZDelegate::onCompleted(UI::APIRequest*)
{
    link.call(&Callbacks::onCompleted);
}

void UxZAZDelegate::onFailed(UI::APIRequest*, const UI::APIRequest::Result& result)
{
    if (!link.callbacks.onFailed) return;
    auto error = makeErrorObject(result.kind, result.code, result.text);
    link.call(&Callbacks::onFailed, TKD::handleOf<tkd_zaz_error>(error.get()));
}

void UxZAZDelegate::post(std::function<void()> job)
{
    if (m_queue)
        m_queue->post(std::move(job));
    else
        LOG_PNC("ZAZ::API request end dropped: no UI queue");
}

} // namespace ZAZ::API
