#pragma once
// DP::Subscriber: one peer subscribed to a stream over one connection, created by the stream's
// data manager and owned by the stream. ready: the subscriber may be sent more data now.
#include <atomic>
#include <cstdint>
#include <memory>

namespace ASIO {
class IOStream;
}

namespace DP {

class Subscriber {
public:
    // Throws the weak-pointer error when the connection is already gone.
    Subscriber(ASIO::IOStream* connection, uint32_t peerVersion);
    virtual ~Subscriber();
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    std::shared_ptr<ASIO::IOStream> connection;
    uint32_t peerVersion;
    uint32_t lastIndexSent = 0;
    bool ready = true;

    static inline std::atomic<int32_t> liveCount{0};
};

} // namespace DP
