#pragma once
// qv::ServiceContext: what the VoIP service lends the engines below it, one per process: its
// loop (the engine thread's, null until the service starts). VoIPService fills it; the engines
// read it from any thread.
#include <atomic>

namespace ASIO {
class EventLoop;
} // namespace ASIO

namespace qv {

struct ServiceContext {
    std::atomic<ASIO::EventLoop*> loop{nullptr};

    static ServiceContext& process();
};

} // namespace qv
