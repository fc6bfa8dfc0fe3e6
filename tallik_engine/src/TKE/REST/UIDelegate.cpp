/*
 * Routes a request's outcome to a delegate and settles which UI queue it uses. The base takes the
 * queue as given, while UIDelegateWithRequest replaces a null one and turns onCompleted and
 * onFailed into one onResult or onError call before it drops its request.
 */
#include "TKE/REST/UIDelegate.h"

#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/REST/Request.h"

#include <utility>

namespace TKE::REST {

namespace {

UIQueue::Ptr mainQueueOr(UIQueue::Ptr queue)
{
    if (queue) return queue;
    if (UIQueue* q = Environment::get().mainQueue) return UIQueue::Ptr(q);
    return UIQueue::Ptr(Application::mainQueue());
}

} // namespace

UIDelegate::UIDelegate(UIQueue::Ptr queue) : m_queue(std::move(queue)) {}

UIDelegate::~UIDelegate() = default;

UIDelegateWithRequest::UIDelegateWithRequest(UIQueue::Ptr queue) : UIDelegate(mainQueueOr(std::move(queue))) {}

UIDelegateWithRequest::~UIDelegateWithRequest() = default;

void UIDelegateWithRequest::onCompleted(Request*)
{
    if (request)
        onResult();
    else
        LOG_PNC("TKE::REST::UIDelegateWithRequest::onCompleted request is NULL");
    // Cleared only after onResult, which may still read the reply inside the request; a new load
    // from within the callback is therefore refused.
    request = nullptr;
}

void UIDelegateWithRequest::onFailed(int32_t type, int32_t code, const std::string& description,
                                     const std::string& message)
{
    if (request)
        onError(ErrorInfo{type, code, description, message});
    else
        LOG_PNC("TKE::REST::UIDelegateWithRequest::onFailed request is NULL");
    request = nullptr;
}

} // namespace TKE::REST
