/*
 * Starts the one request that fetches the device sessions; while request is still set, a further
 * load is logged and ignored, so the running one is not replaced.
 */
#include "TKE/REST/DeviceSessionsLoader.h"

#include "Log/Log.h"

#include <utility>

namespace TKE::REST {

DeviceSessionsLoader::DeviceSessionsLoader(Callback callback, UIQueue::Ptr queue)
    : ListLoader(std::move(callback), std::move(queue))
{}

DeviceSessionsLoader::~DeviceSessionsLoader() = default;

void DeviceSessionsLoader::load()
{
    if (request) {
        LOG_PNC("DeviceSessionsLoader already have request %p", static_cast<void*>(request.get()));
        return;
    }
    startRequest("DeviceSessions", "/sessions");
}

} // namespace TKE::REST
