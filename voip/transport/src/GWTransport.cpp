#include "GWTransport.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Format.h"
#include "Utils/IBuffer.h"

#include <algorithm>

namespace qv {

GWTransport::GWTransport(ASIO::EventLoop& loop, Protocols::IProtocol* upperProtocol, std::string target,
                         std::string path, std::string host, int32_t mode)
    : IOTransport(loop, "GWTransport", upperProtocol),
      m_target(std::move(target)),
      m_path(std::move(path)),
      m_host(std::move(host)),
      m_mode(mode),
      m_socket(*this),
      m_reader(this)
{}

GWTransport::~GWTransport() = default;

void GWTransport::requestData(uint8_t* data, uint32_t size)
{
    m_reader.requestData(data, size);
}

void GWTransport::sendBuffer(Utils::IBuffer* buffer)
{
    if (!buffer) return;
    try {
        m_socket.sendFrame(true, Protocols::WEBSocket::Binary, buffer->data(), buffer->size());
    } catch (...) {
        buffer->release();
        throw;
    }
    buffer->release();
}

void GWTransport::sendText(const std::string& text)
{
    m_socket.sendFrame(true, Protocols::WEBSocket::Text, text.data(), static_cast<uint32_t>(text.size()));
}

void GWTransport::close()
{
    if (m_lower)
        m_socket.close(m_lower.get());
    else
        IOTransport::close();
}

void GWTransport::onConnected(ASIO::IOStream* stream)
{
    IOTransport::onConnected(stream);
    m_socket.onConnected(stream);
    m_socket.sendHandshake(m_path + (m_mode == Bandwidth ? "bwm.gw" : "tcp.gw"), m_host);
    stream->setNoDelay(true);
    stream->setIOTimeOut(10, 4);
}

bool GWTransport::onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size)
{
    return m_socket.onDataReceived(stream, data, size);
}

void GWTransport::onAllDataSent(ASIO::IOStream* stream)
{
    m_socket.onAllDataSent(stream);
    IOTransport::onAllDataSent(stream);
}

void GWTransport::onDisconnected(ASIO::IOStream* stream)
{
    // The socket's stream goes with the connection: nothing is sent on it from now on.
    m_socket.connState = Protocols::WEBSocket::Closed;
    IOTransport::onDisconnected(stream);
}

bool GWTransport::onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks)
{
    const uint32_t s = state();
    if (s == Connected || s == Flushing) return IOTransport::onIOTimer(readTicksLeft, writeTicksLeft, writeIdleTicks);
    if (std::min(readTicksLeft, writeTicksLeft) <= 2 && webSocketOpen())
        m_socket.sendFrame(true, Protocols::WEBSocket::Ping, nullptr, 0);
    return false;
}

void GWTransport::onOpen()
{
    if (m_mode == Bandwidth) {
        reportConnected();
        return;
    }
    sendText("CONNECT " + m_target);
}

void GWTransport::onFrame(uint32_t opcode, const uint8_t* data, uint32_t size)
{
    if (m_mode == Bandwidth) {
        if (m_frameSink) m_frameSink(opcode, data, size);
        return;
    }
    switch (opcode) {
    case Protocols::WEBSocket::Text: {
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (text != "CONNECTED")
            throw Exception(Utils::format("GWTransport[%s %p]. Receive bad command [", m_name,
                                          static_cast<void*>(this)) +
                            text + "] from WSGW server");
        if (m_reported) return;
        if (m_mode == ForwardMyIP) sendText("FORWARD_MY_IP");
        reportConnected();
        return;
    }
    case Protocols::WEBSocket::Binary: m_reader.onNewData(data, size); return;
    default: LOG_PNC("GWTransport[%p] drop unknown frame type %u", static_cast<void*>(this), opcode); return;
    }
}

void GWTransport::reportConnected()
{
    if (m_reported) return;
    m_reported = true;
    IOStream::onConnected();
}

} // namespace qv
