#pragma once
// ASIO::BaseIOStream: a stream on an event loop's context with a send queue and the I/O timer
// that turns silence into an "IO Timeout" READ error (code 138).
// Thread: its event loop only.
#include "ASIO/IOStream.h"
#include "ASIO/OutputQueue.h"

#include <boost/asio/steady_timer.hpp>

namespace ASIO {

class BaseIOStream : public IOStream {
public:
    BaseIOStream(boost::asio::io_context& context, const char* name, Protocols::IProtocol* protocol);
    ~BaseIOStream() override;

    void setIOTimeOut(uint32_t seconds, uint32_t ticks) override;
    uint32_t getIOTimeOutSec() override { return m_ioTimeout; }
    bool isSendQueueEmpty() override { return m_queue.empty(); }
    uint32_t sendQueueCount() override { return m_queue.count; }
    uint32_t sendQueueSize() override { return m_queue.bytes; }
    void close() override;
    boost::asio::io_context& ioContext() override { return m_context; }

    uint32_t readIdleTicks = 0;
    uint32_t writeIdleTicks = 0;

protected:
    // Arms the next tick; without force only while connected or flushing.
    void armIOTimer(bool force);
    void ioTimerTick(const boost::system::error_code& ec);
    // Clears the schedule and idle counters and cancels a pending tick.
    void resetIOTimer();

    boost::asio::io_context& m_context;
    OutputQueue m_queue;
    uint32_t m_ioTimeout = 0;
    uint32_t m_ticks = 4;
    uint64_t m_lastTick = 0;
    boost::asio::steady_timer m_ioTimer;
};

} // namespace ASIO
