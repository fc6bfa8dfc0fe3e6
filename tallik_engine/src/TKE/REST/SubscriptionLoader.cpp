/*
 * Runs one typed request at a time and passes its outcome to the callback. load creates the
 * request with the loader as its delegate; the base class later calls onResult or onError and then
 * drops the request, after which load can run again.
 */
#include "TKE/REST/SubscriptionLoader.h"

#include "Log/Log.h"
#include "TKE/REST/RestUtil.h"

#include <string>
#include <utility>

namespace TKE::REST {

SubscriptionLoader::SubscriptionLoader(Callback callback, UIQueue::Ptr queue)
    : UIDelegateWithRequest(std::move(queue)), m_callback(std::move(callback))
{}

SubscriptionLoader::~SubscriptionLoader() = default;

std::string SubscriptionLoader::pathFor(uint64_t subscriptionId)
{
    if (subscriptionId == 0) return "/subscription";
    std::string path = "/tallik/subscription/widgets/";
    appendPathSegment(path, std::to_string(subscriptionId));
    return path;
}

void SubscriptionLoader::load(uint64_t subscriptionId, int32_t category)
{
    if (request) {
        LOG_PNC("SubscriptionLoader already have request %p", static_cast<void*>(request.get()));
        return;
    }
    auto r = makeRef<Request>("Subscription", UIDelegate::Ptr(this));
    r->flags |= REST::Request::Bearer;
    r->retriesLeft = 3;
    // Set before sending because the reader changes category only for a known widget category, so
    // other replies keep this value.
    r->reply.info.category = category;
    request = r;
    r->send(pathFor(subscriptionId), std::string());
}

void SubscriptionLoader::onResult()
{
    auto* r = static_cast<Request*>(request.get());
    if (m_callback) m_callback(nullptr, &r->reply.info);
}

void SubscriptionLoader::onError(const ErrorInfo& error)
{
    if (m_callback) m_callback(&error, nullptr);
}

} // namespace TKE::REST
