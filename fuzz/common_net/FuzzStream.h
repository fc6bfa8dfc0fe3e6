#pragma once
// An in-memory stream for fuzz targets: reads are served synchronously from fed chunks, sends
// are dropped.
#include "ASIO/BaseIOStream.h"
#include "Utils/IBuffer.h"

#include <algorithm>
#include <cstring>

class FuzzStream : public ASIO::BaseIOStream {
public:
    FuzzStream(boost::asio::io_context& ctx, Protocols::IProtocol* p) : BaseIOStream(ctx, "FuzzStream", p) {}

    std::string localAddress() override { return "fuzz"; }
    std::string remoteAddress() override { return "fuzz"; }
    void setNoDelay(bool) override {}
    int setSysSNDBuf(int) override { return 0; }
    int getSysSNDBuf() override { return 0; }
    int setSysRCVBuf(int) override { return 0; }
    int getSysRCVBuf() override { return 0; }
    void requestData(uint8_t* data, uint32_t size) override
    {
        m_area = data;
        m_size = size;
        m_filled = takeReturnedData(data, size);
    }
    void sendBuffer(Utils::IBuffer* b) override
    {
        if (b && (b->sendFlags & Utils::IBuffer::BUF_CLOSE_AFTER_SEND)) {
            b->release();
            close();
            return;
        }
        if (b) b->release();
    }

    // Feeds one chunk; what the protocol throws ends the stream as a read error would.
    void feed(const uint8_t* data, size_t n)
    {
        while (n > 0 && state() == Connected && m_area) {
            uint32_t room = m_size - m_filled;
            uint32_t take = static_cast<uint32_t>(std::min<size_t>(room, n));
            if (take) std::memcpy(m_area + m_filled, data, take);
            m_filled += take;
            data += take;
            n -= take;
            bool complete = readMode == ReadExact ? m_filled == m_size : true;
            if (!complete) return;
            uint8_t* area = m_area;
            uint32_t filled = m_filled;
            m_area = nullptr;
            try {
                if (onDataReceived(area, filled) && state() == Connected) requestData(area, filled);
            } catch (const std::exception& e) {
                reportIOError(READ, ASIO::Error(e.what(), -1));
            }
            if (m_size == 0 && m_area) return; // a 0-byte request only waits
        }
    }

private:
    uint8_t* m_area = nullptr;
    uint32_t m_size = 0;
    uint32_t m_filled = 0;
};

// Splits the input into chunks whose sizes come from the input itself.
template <class F>
void forEachChunk(const uint8_t* data, size_t size, F&& f)
{
    if (size == 0) return;
    size_t step = (data[0] % 32) + 1;
    ++data;
    --size;
    while (size > 0) {
        size_t n = std::min(step, size);
        f(data, n);
        data += n;
        size -= n;
        step = (step * 7 + 3) % 61 + 1;
    }
}
