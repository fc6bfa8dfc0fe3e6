#include "ASIO/IOStream.h"

#include "Log/Log.h"
#include "Protocols/IProtocol.h"
#include "Utils/Buffer.h"
#include "Utils/Format.h"
#include "Utils/StrBuffer.h"

#include <boost/asio/post.hpp>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <exception>

namespace ASIO {

IOStream::IOStream(const char* name, Protocols::IProtocol* protocol)
    : serial(serialCounter.fetch_add(1) + 1), m_name(name ? name : "IOStream"), m_protocol(protocol)
{
    LOG_MA1("%s[%p:%llu]::IOStream()", m_name, static_cast<void*>(this), static_cast<unsigned long long>(serial));
}

IOStream::~IOStream()
{
    LOG_MA1("%s[%p:%llu]::~IOStream()", m_name, static_cast<void*>(this), static_cast<unsigned long long>(serial));
    releaseProtocol();
    delete m_returned;
    m_returned = nullptr;
}

void IOStream::releaseProtocol()
{
    if (Protocols::IProtocol* p = std::exchange(m_protocol, nullptr)) p->release(this);
}

void IOStream::onConnected()
{
    uint32_t s = state();
    if (s != New && s != Connecting) {
        LOG_FLT("%s[%p] Ignore onConnected in state %u", m_name, static_cast<void*>(this), s);
        return;
    }
    setState(Connected);
    if (m_protocol) m_protocol->onConnected(this);
}

bool IOStream::onDataReceived(uint8_t*& data, uint32_t& size)
{
    uint32_t s = state();
    if (s == Connected) return m_protocol ? m_protocol->onDataReceived(this, data, size) : false;
    if (s == Flushing)
        LOG_WRN("%s[%p] Ignore data on flushing state", m_name, static_cast<void*>(this));
    else
        LOG_PNC("%s[%p] Ignore data on state %u", m_name, static_cast<void*>(this), s);
    return false;
}

void IOStream::onAllBuffersWriten()
{
    uint32_t s = state();
    if (s == Flushing)
        close();
    else if (s == Connected) {
        if (m_protocol) m_protocol->onAllDataSent(this);
    } else
        LOG_PNC("%s[%p]::onAllBuffersWriten connection state is %u", m_name, static_cast<void*>(this), s);
}

bool IOStream::onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks)
{
    return m_protocol ? m_protocol->onIOTimer(readTicksLeft, writeTicksLeft, writeIdleTicks) : false;
}

void IOStream::onClosed()
{
    LOG_EVT("%s[%p] closed", m_name, static_cast<void*>(this));
    if (m_protocol) m_protocol->onDisconnected(this);
}

const char* IOStream::ioOperationName(uint32_t op)
{
    if (op == READ) return "READ";
    if (op == WRITE) return "WRITE";
    if (m_protocol)
        if (const char* n = m_protocol->operationName(op)) return n;
    return "UNKNOWN";
}

IOStream* IOStream::lowestStream()
{
    return this;
}

IOStream* IOStream::topStream()
{
    return m_protocol ? m_protocol->topStream(this) : this;
}

void IOStream::returnData(const uint8_t* data, uint32_t size)
{
    if (size == 0) return;
    if (!m_returned)
        m_returned = new Utils::Buffer(size, data);
    else
        m_returned->append(data, size);
}

uint32_t IOStream::takeReturnedData(uint8_t* dst, uint32_t size)
{
    if (!m_returned) return 0;
    uint32_t left = m_returned->size() - m_returnedOffset;
    uint32_t n = std::min(size, left);
    if (n) std::memcpy(dst, m_returned->data() + m_returnedOffset, n);
    m_returnedOffset += n;
    if (m_returnedOffset >= m_returned->size()) {
        delete m_returned;
        m_returned = nullptr;
        m_returnedOffset = 0;
    }
    return n;
}

uint32_t IOStream::returnedDataSize() const noexcept
{
    return m_returned ? m_returned->size() - m_returnedOffset : 0;
}

void IOStream::swapReturnedData(Utils::Buffer& buf)
{
    if (!m_returned) m_returned = new Utils::Buffer();
    m_returned->lshift(m_returnedOffset);
    m_returnedOffset = 0;
    m_returned->swap(buf);
    if (m_returned->size() == 0) {
        delete m_returned;
        m_returned = nullptr;
    }
}

Utils::Buffer* IOStream::newBuffer(uint32_t size, uint32_t flags)
{
    return new Utils::Buffer(size, nullptr, flags);
}

void IOStream::send(const void* data, uint32_t size, uint32_t flags)
{
    Utils::Buffer* b = newBuffer(size, flags);
    if (size) std::memcpy(b->data(), data, size);
    sendBuffer(b);
}

void IOStream::sendString(IOStream* stream, const std::string& text)
{
    if (stream) stream->sendBuffer(new Utils::StrBuffer(text));
}

void IOStream::sendFormat(IOStream* stream, const char* format, ...)
{
    std::string text;
    va_list ap;
    va_start(ap, format);
    Utils::appendFormatV(text, format, ap);
    va_end(ap);
    if (stream && !text.empty()) stream->sendBuffer(new Utils::StrBuffer(std::move(text)));
}

void IOStream::reportProtocolError(uint32_t op, const Error& error)
{
    try {
        if (m_protocol)
            m_protocol->onIOError(this, op, error);
        else
            error.print(m_name, ioOperationName(op));
    } catch (const boost::exception& e) {
        LOG_FLT("Boost exception in Protocol error handler: %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_FLT("Exception in Protocol error handler: %s", e.what());
    } catch (...) {
        LOG_FLT("Exception in Protocol error handler: UNKNOWN");
    }
    close();
}

void IOStream::reportIOError(uint32_t op, const Error& error)
{
    try {
        if (m_protocol)
            m_protocol->onIOError(this, op, error);
        else {
            std::string where = Utils::format("%s[%p]", m_name, static_cast<void*>(this));
            error.print(where.c_str(), ioOperationName(op));
        }
    } catch (const boost::exception& e) {
        LOG_FLT("Boost exception in IO Error handler: %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_FLT("Exception in IO Error handler: %s", e.what());
    } catch (...) {
        LOG_FLT("Exception in IO Error handler: UNKNOWN");
    }
    close();
}

void IOStream::close()
{
    if (m_state.exchange(Closed) == Closed) return;
    onClosed();
}

void IOStream::flushAndClose()
{
    if (isSendQueueEmpty()) {
        close();
        return;
    }
    uint32_t s = state();
    if (s == Connected)
        setState(Flushing);
    else
        LOG_DBG("%s[%p]::flushAndClose connection state is %u", m_name, static_cast<void*>(this), s);
}

void IOStream::postClose(bool closingNow)
{
    uint32_t s = state();
    if (s == Closed) {
        LOG_DBG("%s[%p]::postClose() ignored, connection state is %u", m_name, static_cast<void*>(this), s);
        return;
    }
    // Taken first: a stream without shared ownership throws before anything changes.
    std::shared_ptr<IOStream> self = shared_from_this();
    if (closingNow) {
        uint32_t expected = s;
        while (expected != Closed && !m_state.compare_exchange_weak(expected, Closing)) {}
    }
    boost::asio::post(ioContext(), [self] { self->close(); });
}

} // namespace ASIO
