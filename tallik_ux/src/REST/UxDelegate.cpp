#include "REST/UxDelegate.h"

#include "Log/Log.h"
#include "TKD/Text.h"

namespace REST {

UxDelegate::UxDelegate(TKE::UIQueue::Ptr queue) : UIDelegate(std::move(queue))
{
    LOG_MA1("REST::UxDelegate[%p]::UxDelegate()", static_cast<void*>(this));
}

UxDelegate::~UxDelegate()
{
    LOG_MA1("REST::UxDelegate[%p]::~UxDelegate()", static_cast<void*>(this));
}

void UxDelegate::onCompleted(TKE::REST::Request*)
{
    m_completed = true;
    m_ended = true;
    if (tkd_rest_CompletedFn fn = m_link.callbacks.onCompleted) fn(m_link.refId());
}

void UxDelegate::onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message)
{
    m_completed = false;
    m_ended = true;
    if (tkd_rest_FailedFn fn = m_link.callbacks.onFailed)
        fn(m_link.refId(), type, code, TKD::view(description), TKD::view(message));
}

} // namespace REST
