/*
 * Starts the widget list request through the ListLoader base, which handles the outcome, and
 * refuses a second load while a request is still held.
 */
#include "TKE/REST/WidgetsLoader.h"

#include "Log/Log.h"

#include <utility>

namespace TKE::REST {

WidgetsLoader::WidgetsLoader(Callback callback, UIQueue::Ptr queue) : ListLoader(std::move(callback), std::move(queue))
{}

WidgetsLoader::~WidgetsLoader() = default;

void WidgetsLoader::load()
{
    if (request) {
        LOG_PNC("WidgetsLoader already have request %p", static_cast<void*>(request.get()));
        return;
    }
    startRequest("Widgets", "/tallik/subscription/widgets");
}

} // namespace TKE::REST
