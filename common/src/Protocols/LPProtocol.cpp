#include "Protocols/LPProtocol.h"

#include "ASIO/IOStream.h"

namespace Protocols {

LPProtocol::LPProtocol(uint32_t headerSize) : headerSize(headerSize), m_header(headerSize) {}

LPProtocol::~LPProtocol()
{
    if (m_pending) m_pending->release();
    m_pending = nullptr;
}

void LPProtocol::onConnected(ASIO::IOStream* stream)
{
    IProtocol::onConnected(stream);
    m_reading = true;
    m_phase = 1;
    stream->readMode = ASIO::IOStream::ReadExact;
    stream->requestData(m_header.data(), headerSize);
}

uint32_t LPProtocol::packetSize(const uint8_t* header)
{
    return static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
           static_cast<uint32_t>(header[2]) << 16 | static_cast<uint32_t>(header[3]) << 24;
}

LPPacket* LPProtocol::createPacket(const uint8_t* header)
{
    return new LPPacket(packetSize(header), header, headerSize);
}

bool LPProtocol::onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size)
{
    if (m_phase == 1) {
        uint32_t n = packetSize(m_header.data());
        if (n > sizeLimit) {
            failf("LPProtocol::onDataReceived() - Package too large (%u bytes)", n);
            return false;
        }
        if (n < headerSize) {
            failf("LPProtocol::onDataReceived() - Package size (%u bytes) less then packet header size (%u bytes)", n,
                  headerSize);
            return false;
        }
        LPPacket* p = createPacket(m_header.data());
        if (m_pending) m_pending->release();
        m_pending = p;
        if (!p) return false;
        // NOTE: the body is read straight into the packet; a derived createPacket that gives a
        // shorter buffer must not let the read run past it.
        if (p->size() < n) {
            uint32_t have = p->size();
            m_pending = nullptr;
            p->release();
            failf("LPProtocol::onDataReceived() - packet buffer (%u bytes) is shorter than the packet (%u bytes)", have,
                  n);
            return false;
        }
        if (n > headerSize) {
            m_phase = 2;
            data = p->data() + headerSize;
            size = n - headerSize;
            return true;
        }
    }
    m_phase = 1;
    // The packet stays pending while the handler runs: if it throws, the destructor frees it.
    if (m_pending && onPacket(m_pending)) m_pending->release();
    m_pending = nullptr;
    data = m_header.data();
    size = headerSize;
    return m_reading;
}

void LPProtocol::onDisconnected(ASIO::IOStream*)
{
    m_reading = false;
}

void LPProtocol::send(LPPacket* packet)
{
    if (m_stream)
        m_stream->sendBuffer(packet);
    else if (packet)
        packet->release();
}

} // namespace Protocols
