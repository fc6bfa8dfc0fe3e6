#include "ASIO/IOTransport.h"

#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "Log/Log.h"

namespace ASIO {

IOTransport::IOTransport(EventLoop& loop, const char* name, Protocols::IProtocol* upperProtocol)
    : IOStream(name, upperProtocol), m_loop(loop)
{
    // NOTE: the deleter skips objects already being destroyed (a derived constructor that
    // throws destroys this base, and with it the self reference).
    m_self = std::shared_ptr<IOTransport>(this, [](IOTransport* p) {
        if (!p->m_destroying) delete p;
    });
}

IOTransport::~IOTransport()
{
    m_destroying = true;
    m_self.reset();
    m_lower.reset();
}

IOStream* IOTransport::lowestStream()
{
    return m_lower ? m_lower->lowestStream() : this;
}

std::string IOTransport::localAddress()
{
    return m_lower ? m_lower->localAddress() : std::string("LOST_IO_TRANSPORT");
}

std::string IOTransport::remoteAddress()
{
    return m_lower ? m_lower->remoteAddress() : std::string("LOST_IO_TRANSPORT");
}

void IOTransport::setIOTimeOut(uint32_t seconds, uint32_t ticks)
{
    if (m_lower)
        m_lower->setIOTimeOut(seconds, ticks);
    else
        LOG_PNC("%s::setIOTimeOut(%u, %u) - stream not defined for this transport", m_name, seconds, ticks);
}

uint32_t IOTransport::getIOTimeOutSec()
{
    if (m_lower) return m_lower->getIOTimeOutSec();
    LOG_PNC("%s::getIOTimeOutSec() - stream not defined for this transport", m_name);
    return 0;
}

void IOTransport::setNoDelay(bool on)
{
    if (m_lower)
        m_lower->setNoDelay(on);
    else
        LOG_PNC("%s::setNoDelay() - stream not defined for this transport", m_name);
}

int IOTransport::setSysSNDBuf(int size)
{
    if (m_lower) return m_lower->setSysSNDBuf(size);
    LOG_PNC("%s::setSysSNDBuf(%i) - stream not defined for this transport", m_name, size);
    return 0;
}

int IOTransport::getSysSNDBuf()
{
    if (m_lower) return m_lower->getSysSNDBuf();
    LOG_PNC("%s::getSysSNDBuf() - stream not defined for this transport", m_name);
    return 0;
}

int IOTransport::setSysRCVBuf(int size)
{
    if (m_lower) return m_lower->setSysRCVBuf(size);
    LOG_PNC("%s::setSysRCVBuf(%i) - stream not defined for this transport", m_name, size);
    return 0;
}

int IOTransport::getSysRCVBuf()
{
    if (m_lower) return m_lower->getSysRCVBuf();
    LOG_PNC("%s::getSysRCVBuf() - stream not defined for this transport", m_name);
    return 0;
}

bool IOTransport::isSendQueueEmpty()
{
    return m_lower ? m_lower->isSendQueueEmpty() : false;
}

uint32_t IOTransport::sendQueueCount()
{
    return m_lower ? m_lower->sendQueueCount() : 0;
}

uint32_t IOTransport::sendQueueSize()
{
    return m_lower ? m_lower->sendQueueSize() : 0;
}

void IOTransport::returnData(const uint8_t* data, uint32_t size)
{
    LOG_PNC("IOTransport::returnData(%p, %u) - not supported", static_cast<const void*>(data), size);
    throwExceptionf("IOTransport::returnData(%p, %u) - not supported", static_cast<const void*>(data), size);
}

void IOTransport::reportProtocolError(uint32_t op, const Error& error)
{
    if (m_lower) {
        std::shared_ptr<IOStream> keep = m_lower;
        keep->reportProtocolError(op, error);
    } else
        IOStream::reportProtocolError(op, error);
}

void IOTransport::reportIOError(uint32_t op, const Error& error)
{
    if (m_lower) {
        std::shared_ptr<IOStream> keep = m_lower;
        keep->reportIOError(op, error);
    } else
        IOStream::reportIOError(op, error);
}

void IOTransport::close()
{
    if (m_lower) {
        std::shared_ptr<IOStream> keep = m_lower;
        keep->close();
    } else
        IOStream::close();
}

boost::asio::io_context& IOTransport::ioContext()
{
    return m_loop.ioContext();
}

const char* IOTransport::operationName(uint32_t op)
{
    return ioOperationName(op);
}

IOStream* IOTransport::topStream(IOStream*)
{
    return IOStream::topStream();
}

bool IOTransport::onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks)
{
    uint32_t s = state();
    if ((s == Connected || s == Flushing) && m_protocol)
        return m_protocol->onIOTimer(readTicksLeft, writeTicksLeft, writeIdleTicks);
    return false;
}

void IOTransport::onConnected(IOStream* stream)
{
    // Throws bad_weak_ptr for a stream below without shared ownership.
    m_lower = stream->shared_from_this();
    Protocols::IProtocol::onConnected(stream);
}

void IOTransport::onAllDataSent(IOStream*)
{
    if (state() == Connected) onAllBuffersWriten();
}

void IOTransport::onIOError(IOStream* stream, uint32_t op, const Error& error)
{
    if (m_protocol)
        m_protocol->onIOError(this, op, error);
    else
        Protocols::IProtocol::onIOError(stream, op, error);
}

void IOTransport::onDisconnected(IOStream*)
{
    std::shared_ptr<IOStream> keep = m_lower;
    std::shared_ptr<IOStream> selfKeep = m_self;
    m_stream = nullptr;
    IOStream::close();
    m_lower.reset();
}

void IOTransport::release(IOStream*)
{
    std::shared_ptr<IOTransport> self = std::move(m_self);
    m_lower.reset();
    self.reset();
}

} // namespace ASIO
