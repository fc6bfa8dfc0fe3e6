#pragma once
// qv::ServiceContext: what the VoIP service lends the engines below it, one per process: its
// loop (the engine thread's, null until the service starts) and its resource folders (null
// until the service exists). VoIPService fills it; the engines read it from any thread.
#include <atomic>
#include <string>

namespace ASIO {
class EventLoop;
} // namespace ASIO

namespace qv {

class ResourcesManager;

struct ServiceContext {
    std::atomic<ASIO::EventLoop*> loop{nullptr};
    std::atomic<const ResourcesManager*> resources{nullptr};

    // ResourcesManager::getSoundPath and getKrispPath of the service's folders; without them the
    // file as it stands and an empty path.
    std::string soundPath(const std::string& file) const;
    std::string krispPath() const;

    static ServiceContext& process();
};

} // namespace qv
