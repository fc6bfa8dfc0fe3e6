#include "ASIO/ReadBuffer.h"

#include "ASIO/IOTransport.h"
#include "Log/Log.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <cstring>

namespace ASIO {

ReadBuffer::ReadBuffer(IOTransport* transport) : m_transport(transport) {}

void ReadBuffer::requestData(uint8_t* data, uint32_t size)
{
    m_area = data;
    m_areaSize = size;
    m_filled = 0;
    if (m_pending.size() == 0 || m_postPending) return;
    m_postPending = true;
    std::shared_ptr<IOStream> keep = m_transport->shared_from_this();
    boost::asio::post(m_transport->ioContext(), [keep, this] {
        m_postPending = false;
        if (keep->state() != IOStream::Closed) deliverPending();
    });
}

void ReadBuffer::deliverPending()
{
    if (m_pending.size() == 0) return;
    // Delivered from a local copy: the upper protocol may make the transport add data meanwhile.
    Utils::Buffer local;
    local.swap(m_pending);
    uint32_t taken = deliver(local.data(), local.size());
    local.lshift(taken);
    if (m_pending.size()) local.append(m_pending.data(), m_pending.size());
    m_pending.swap(local);
}

void ReadBuffer::onNewData(const uint8_t* data, uint32_t size)
{
    if (size == 0) return;
    if (m_pending.size()) {
        m_pending.append(data, size);
        deliverPending();
        return;
    }
    uint32_t taken = deliver(data, size);
    if (taken < size) {
        LOG_PNC("ReadBuffer::onNewData() - processed %u from %u bytes", taken, size);
        m_pending.append(data + taken, size - taken);
    }
}

uint32_t ReadBuffer::deliver(const uint8_t* data, uint32_t size)
{
    if (!m_area) {
        LOG_PNC("ReadBuffer - no requested data !!!");
        return 0;
    }
    uint32_t taken = 0;
    bool emptyAreaServed = false;
    while (taken < size && m_area) {
        uint32_t n = std::min(size - taken, m_areaSize - m_filled);
        if (n) std::memcpy(m_area + m_filled, data + taken, n);
        taken += n;
        if (!advance(n, emptyAreaServed)) break;
    }
    return taken;
}

uint8_t* ReadBuffer::freeArea(uint32_t& room)
{
    room = 0;
    if (!m_area || m_pending.size() != 0) return nullptr;
    room = m_areaSize - m_filled;
    return room ? m_area + m_filled : nullptr;
}

void ReadBuffer::commit(uint32_t n)
{
    if (n == 0) return;
    if (m_filled + n < m_areaSize) {
        m_filled += n;
        return;
    }
    bool emptyAreaServed = false;
    advance(n, emptyAreaServed);
}

void ReadBuffer::flush()
{
    if (!m_area || m_filled == 0) return;
    bool emptyAreaServed = false;
    advance(0, emptyAreaServed);
}

bool ReadBuffer::advance(uint32_t n, bool& emptyAreaServed)
{
    m_filled += n;
    if (m_filled != m_areaSize && m_transport->readMode != IOStream::ReadSome) return true;
    if (m_areaSize == 0) {
        // A 0-byte request only asks to be woken; one wake per delivery.
        if (emptyAreaServed) return false;
        emptyAreaServed = true;
    }
    uint8_t* area = m_area;
    uint32_t filled = m_filled;
    m_area = nullptr;
    m_areaSize = 0;
    m_filled = 0;
    if (m_transport->IOStream::onDataReceived(area, filled)) {
        m_area = area;
        m_areaSize = filled;
        m_filled = 0;
        return true;
    }
    return m_area != nullptr;
}

} // namespace ASIO
