#include "TKE/REST/WidgetsLoader.h"

#include "Log/Log.h"

#include <string>
#include <utility>

namespace TKE::REST {

WidgetsLoader::WidgetsLoader(Callback callback, UIQueue::Ptr queue)
    : UIDelegateWithRequest(std::move(queue)), m_callback(std::move(callback))
{
}

WidgetsLoader::~WidgetsLoader() = default;

void WidgetsLoader::load()
{
    if (request) {
        LOG_PNC("WidgetsLoader already have request %p", static_cast<void*>(request.get()));
        return;
    }
    auto r = makeRef<Request>("Widgets", UIDelegate::Ptr(this));
    r->flags |= REST::Request::Bearer;
    r->retriesLeft = 3;
    request = r;
    r->send("/tallik/subscription/widgets", std::string());
}

void WidgetsLoader::onResult()
{
    auto* r = static_cast<Request*>(request.get());
    if (m_callback)
        m_callback(nullptr, &r->reply.widgets);
}

void WidgetsLoader::onError(const ErrorInfo& error)
{
    auto* r = static_cast<Request*>(request.get());
    if (m_callback)
        m_callback(&error, &r->reply.widgets);
}

} // namespace TKE::REST
