#include "TKE/REST/DeviceSessionsLoader.h"

#include "Log/Log.h"

#include <string>
#include <utility>

namespace TKE::REST {

DeviceSessionsLoader::DeviceSessionsLoader(Callback callback, UIQueue::Ptr queue)
    : UIDelegateWithRequest(std::move(queue)), m_callback(std::move(callback))
{
}

DeviceSessionsLoader::~DeviceSessionsLoader() = default;

void DeviceSessionsLoader::load()
{
    if (request) {
        LOG_PNC("DeviceSessionsLoader already have request %p", static_cast<void*>(request.get()));
        return;
    }
    auto r = makeRef<Request>("DeviceSessions", UIDelegate::Ptr(this));
    r->flags |= REST::Request::Bearer;
    r->retriesLeft = 3;
    request = r;
    r->send("/sessions", std::string());
}

void DeviceSessionsLoader::onResult()
{
    auto* r = static_cast<Request*>(request.get());
    if (m_callback)
        m_callback(nullptr, &r->reply.sessions);
}

void DeviceSessionsLoader::onError(const ErrorInfo& error)
{
    auto* r = static_cast<Request*>(request.get());
    if (m_callback)
        m_callback(&error, &r->reply.sessions);
}

} // namespace TKE::REST
