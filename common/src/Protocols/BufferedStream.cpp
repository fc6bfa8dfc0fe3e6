#include "Protocols/BufferedStream.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "Log/Log.h"

#include <algorithm>

namespace Protocols {

BufferedStream::BufferedStream(uint32_t initialCapacity, uint32_t maximumSize) : m_maximumSize(maximumSize)
{
    m_buffer.ensureCapacity(initialCapacity);
}

BufferedStream::~BufferedStream() = default;

void BufferedStream::requestWhole(uint8_t*& data, uint32_t& size)
{
    data = m_buffer.data();
    size = m_buffer.getCapacity();
}

void BufferedStream::onConnected(ASIO::IOStream* stream)
{
    IProtocol::onConnected(stream);
    stream->readMode = ASIO::IOStream::ReadSome;
    uint8_t* data;
    uint32_t size;
    requestWhole(data, size);
    stream->requestData(data, size);
}

bool BufferedStream::onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size)
{
    // The stream filled `size` bytes behind the used ones.
    m_buffer.resize(m_buffer.size() + size);
    m_consumed = 0;
    while (m_buffer.size() - std::min(m_consumed, m_buffer.size()) >= wanted) {
        uint32_t used = m_buffer.size();
        uint32_t r = processData(m_buffer.data() + m_consumed, used - m_consumed);
        m_consumed += r;
        if (m_stream != stream) {
            // The parser left the stream (and handed it the unparsed bytes): read no further.
            m_consumed = 0;
            LOG_IO2("Stop reading from stream %p", static_cast<void*>(stream));
            return false;
        }
        used = m_buffer.size();
        if (m_consumed == used) {
            m_consumed = 0;
            m_buffer.resize(0);
            if (wanted == kStopReading) {
                LOG_IO2("Stop reading from stream %p", static_cast<void*>(stream));
                return false;
            }
            requestWhole(data, size);
            return true;
        }
        if (m_consumed > used) {
            if (used != 0 && wanted != kStopReading && m_stream)
                throwExceptionf("BSProtocol::onDataReceived() - process more bytes then read (%u of %u)", m_consumed,
                                used);
            m_consumed = 0;
            LOG_IO2("Stop reading from stream %p", static_cast<void*>(stream));
            return false;
        }
        if (r == 0) break;
    }
    m_buffer.lshift(m_consumed);
    m_consumed = 0;
    if (wanted == kStopReading) {
        LOG_IO2("Stop reading from stream %p", static_cast<void*>(stream));
        return false;
    }
    uint32_t capacity = m_buffer.getCapacity();
    if (capacity < wanted) {
        if (m_maximumSize < wanted)
            throwExceptionf("BufferedStream::onDataReceived() - waiting for %u bytes, but max allowed buffer is %u",
                            wanted, m_maximumSize);
        LOG_DBG("Increase buffer to %u bytes", wanted);
        m_buffer.ensureCapacity(wanted);
    } else if (m_buffer.size() == capacity) {
        if (capacity >= m_maximumSize)
            throwExceptionf("BSProtocol::onDataReceived() - read buffer is full (%u bytes) (wait for %u bytes)",
                            capacity, wanted);
        LOG_DBG("Increase buffer on 25%% ...");
        m_buffer.ensureCapacity(std::min(m_maximumSize, capacity + std::max(capacity / 4, 1u)));
    }
    data = m_buffer.data() + m_buffer.size();
    size = m_buffer.getCapacity() - m_buffer.size();
    return true;
}

void BufferedStream::detach(ASIO::IOStream* stream)
{
    onStreamDetached(stream);
}

void BufferedStream::onStreamDetached(ASIO::IOStream* stream)
{
    if (stream && stream == m_stream) {
        // Bytes parsed during the current delivery are not handed over.
        m_buffer.lshift(std::min(m_consumed, m_buffer.size()));
        m_consumed = 0;
        const void* own = m_buffer.data();
        const uint32_t ownSize = m_buffer.size();
        stream->swapReturnedData(m_buffer);
        // The buffer now holds what the stream held.
        LOG_DBG("BufferedStream[%p] swap buffer with stream %p (%p %u vs %p %u)", static_cast<void*>(this),
                static_cast<void*>(stream), own, ownSize, static_cast<void*>(m_buffer.data()), m_buffer.size());
        m_stream = nullptr;
    } else {
        LOG_PNC("BufferedStream[%p]::onStreamDetached(%p) have stream %p", static_cast<void*>(this),
                static_cast<void*>(stream), static_cast<void*>(m_stream));
    }
}

} // namespace Protocols
