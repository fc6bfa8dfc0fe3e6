#pragma once
// An in-memory stream for the fuzz targets: feeds bytes into the area its protocol asked for,
// drops everything sent.
#include "ASIO/IOStream.h"
#include "Utils/IBuffer.h"

#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <cstring>

class FuzzStream : public ASIO::IOStream {
public:
    explicit FuzzStream(Protocols::IProtocol* protocol) : IOStream("FuzzStream", protocol) {}

    // False once the protocol stops reading.
    bool feed(const uint8_t* p, size_t n, size_t chunk)
    {
        while (n > 0) {
            if (!m_area || m_areaSize == 0) return false;
            uint32_t k = static_cast<uint32_t>(std::min({n, chunk, static_cast<size_t>(m_areaSize)}));
            std::memcpy(m_area, p, k);
            uint8_t* d = m_area;
            uint32_t s = k;
            if (!onDataReceived(d, s)) return false;
            m_area = d;
            m_areaSize = s;
            p += k;
            n -= k;
        }
        return true;
    }

    std::string localAddress() override { return "fuzz"; }
    std::string remoteAddress() override { return "fuzz"; }
    void setIOTimeOut(uint32_t, uint32_t) override {}
    uint32_t getIOTimeOutSec() override { return 0; }
    void setNoDelay(bool) override {}
    int setSysSNDBuf(int) override { return 0; }
    int getSysSNDBuf() override { return 0; }
    int setSysRCVBuf(int) override { return 0; }
    int getSysRCVBuf() override { return 0; }
    bool isSendQueueEmpty() override { return true; }
    uint32_t sendQueueCount() override { return 0; }
    uint32_t sendQueueSize() override { return 0; }
    void requestData(uint8_t* data, uint32_t size) override
    {
        m_area = data;
        m_areaSize = size;
    }
    void sendBuffer(Utils::IBuffer* b) override { b->release(); }
    boost::asio::io_context& ioContext() override { return io; }

    boost::asio::io_context io;

private:
    uint8_t* m_area = nullptr;
    uint32_t m_areaSize = 0;
};
