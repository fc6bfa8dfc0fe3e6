#include "ASIO/BaseIOStream.h"

#include "Log/Log.h"
#include "Utils/Clock.h"

#include <boost/asio/post.hpp>

#include <chrono>

namespace ASIO {

BaseIOStream::BaseIOStream(boost::asio::io_context& context, const char* name, Protocols::IProtocol* protocol)
    : IOStream(name, protocol), m_context(context), m_ioTimer(context)
{}

BaseIOStream::~BaseIOStream()
{
    boost::system::error_code ignored;
    m_ioTimer.cancel(ignored);
    m_queue.clear();
}

void BaseIOStream::setIOTimeOut(uint32_t seconds, uint32_t ticks)
{
    LOG_IO1("%s[%p] set IO timeout to %u / %u", m_name, static_cast<void*>(this), seconds, ticks);
    // NOTE: 0 ticks would divide by zero; it counts as one tick per timeout.
    m_ioTimeout = seconds;
    m_ticks = ticks ? ticks : 1;
    resetIOTimer();
    armIOTimer(false);
}

void BaseIOStream::resetIOTimer()
{
    m_lastTick = 0;
    readIdleTicks = 0;
    writeIdleTicks = 0;
    boost::system::error_code ignored;
    m_ioTimer.cancel(ignored);
}

void BaseIOStream::armIOTimer(bool force)
{
    if (m_ioTimeout == 0) return;
    uint32_t s = state();
    if (s != Connected && s != Flushing && !force) return;
    uint64_t now = Utils::monotonicMs();
    int64_t period = static_cast<int64_t>(static_cast<uint32_t>(m_ioTimeout * 1000u) / m_ticks);
    const int64_t fullPeriod = period;
    if (m_lastTick != 0) {
        int64_t lateness = static_cast<int64_t>(now) - static_cast<int64_t>(m_lastTick) - period;
        if (lateness < 0) lateness = 0;
        period -= lateness;
        now -= static_cast<uint64_t>(lateness);
    }
    m_lastTick = now;
    std::shared_ptr<IOStream> self = shared_from_this();
    if (period > 0) {
        m_ioTimer.expires_after(std::chrono::milliseconds(period));
        m_ioTimer.async_wait([self, this](const boost::system::error_code& ec) { ioTimerTick(ec); });
        return;
    }
    m_lastTick = 0;
    LOG_WRN("%s - IO Timer overrun detected on %i msec (for %u msec)", m_name, static_cast<int>(period),
            static_cast<unsigned>(fullPeriod));
    boost::asio::post(m_context, [self, this] { ioTimerTick(boost::system::error_code()); });
}

void BaseIOStream::ioTimerTick(const boost::system::error_code& ec)
{
    uint32_t s = state();
    if (ec || (s != Connected && s != Flushing)) return;
    // A tick posted before the timer was switched off.
    if (m_ioTimeout == 0) return;
    ++readIdleTicks;
    ++writeIdleTicks;
    if (readIdleTicks >= m_ticks) {
        reportIOError(READ, Error("IO Timeout", Error::kIOTimeout));
        return;
    }
    // NOTE: a stream that only reads passes `ticks` write-idle ticks; the count left stops at 0.
    uint32_t writeLeft = writeIdleTicks < m_ticks ? m_ticks - writeIdleTicks : 0;
    if (onIOTimer(m_ticks - readIdleTicks, writeLeft, writeIdleTicks)) {
        readIdleTicks = 0;
        writeIdleTicks = 0;
    }
    armIOTimer(false);
}

void BaseIOStream::close()
{
    boost::system::error_code ignored;
    m_ioTimer.cancel(ignored);
    IOStream::close();
}

} // namespace ASIO
