#pragma once
// TestSupport::StubStream: an in-memory ASIO::IOStream for tests and fuzz targets. It answers
// every stream query with a fixed value, keeps the read area the protocol asked for and releases
// what is sent; subclasses override what they record or feed.
#include "ASIO/IOStream.h"
#include "Utils/IBuffer.h"

#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace TestSupport {

class StubStream : public ASIO::IOStream {
public:
    // Runs on its own io_context unless the test hands it one.
    explicit StubStream(const char* name = "StubStream", Protocols::IProtocol* protocol = nullptr,
                        boost::asio::io_context* context = nullptr)
        : IOStream(name, protocol), m_context(context ? context : &io)
    {}

    std::string localAddress() override { return "127.0.0.1:1"; }
    std::string remoteAddress() override { return "127.0.0.1:2"; }
    void setIOTimeOut(uint32_t seconds, uint32_t) override { ioTimeoutSec = seconds; }
    uint32_t getIOTimeOutSec() override { return ioTimeoutSec; }
    void setNoDelay(bool on) override { noDelay = on; }
    int setSysSNDBuf(int) override { return 0; }
    int getSysSNDBuf() override { return 0; }
    int setSysRCVBuf(int) override { return 0; }
    int getSysRCVBuf() override { return 0; }
    bool isSendQueueEmpty() override { return true; }
    uint32_t sendQueueCount() override { return 0; }
    uint32_t sendQueueSize() override { return 0; }
    void requestData(uint8_t* data, uint32_t size) override
    {
        area = data;
        areaSize = size;
    }
    void sendBuffer(Utils::IBuffer* buffer) override { buffer->release(); }
    boost::asio::io_context& ioContext() override { return *m_context; }

    // Delivers bytes into the asked-for area in reads of at most chunk bytes, as a socket would.
    // False once the protocol stops reading.
    bool feed(const void* data, size_t n, size_t chunk = SIZE_MAX)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        while (n > 0) {
            if (!area || areaSize == 0) return false;
            uint32_t k = static_cast<uint32_t>(std::min({n, chunk, static_cast<size_t>(areaSize)}));
            std::memcpy(area, p, k);
            uint8_t* d = area;
            uint32_t s = k;
            if (!onDataReceived(d, s)) {
                area = nullptr;
                return false;
            }
            area = d;
            areaSize = s;
            p += k;
            n -= k;
        }
        return true;
    }
    bool feed(const std::string& s, size_t chunk = SIZE_MAX) { return feed(s.data(), s.size(), chunk); }

    boost::asio::io_context io;
    uint8_t* area = nullptr;
    uint32_t areaSize = 0;
    uint32_t ioTimeoutSec = 0;
    bool noDelay = false;

private:
    boost::asio::io_context* m_context;
};

} // namespace TestSupport
