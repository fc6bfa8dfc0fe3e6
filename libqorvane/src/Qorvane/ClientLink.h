#pragma once
// Qorvane::ClientLink: what a stream keeps of its client. The client clears `client` first thing in
// its destructor, under the mutex; a stream's late notice (posted from any thread) finds it null
// then, and is dropped instead of reaching a client that is going or gone.
#include <memory>
#include <mutex>

namespace Qorvane {

class AClient;

struct ClientLink {
    std::recursive_mutex mutex;
    AClient* client = nullptr;
};

} // namespace Qorvane
