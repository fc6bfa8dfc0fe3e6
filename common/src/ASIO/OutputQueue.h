#pragma once
// ASIO::OutputQueue: the send queue of a stream. Buffers queued while a write is in flight go
// out with the next gather write. Owns its buffers. Thread: the stream's loop.
#include <boost/asio/buffer.hpp>

#include <cstdint>
#include <list>
#include <vector>

namespace Utils {
class IBuffer;
}

namespace ASIO {

class OutputQueue {
public:
    OutputQueue() = default;
    OutputQueue(const OutputQueue&) = delete;
    OutputQueue& operator=(const OutputQueue&) = delete;
    ~OutputQueue();

    // Appends; true when the queue was empty before.
    bool push(Utils::IBuffer* buffer);
    // Moves every queued buffer into the in-flight gather list; returns the OR of their flags.
    uint32_t pumpQueue();
    // After a write of the whole in-flight list: releases those buffers, returns their flags.
    uint32_t iosWriteComplete();
    // Releases everything.
    void clear();

    bool empty() const noexcept { return count == 0; }
    const std::vector<boost::asio::const_buffer>& inFlight() const noexcept { return m_inFlight; }

    std::list<Utils::IBuffer*> m_xSendQueue;
    uint32_t count = 0;
    uint32_t bytes = 0;

private:
    std::vector<boost::asio::const_buffer> m_inFlight;
};

} // namespace ASIO
