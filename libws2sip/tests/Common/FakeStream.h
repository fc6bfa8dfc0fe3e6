#pragma once
// FakeStream: an in-memory stream under a protocol. feed() writes bytes into the area the
// protocol asked for, as a socket read would; everything sent is kept in `sent`. Posted work
// (closes, releases) runs when the test polls `io`.
#include "ASIO/IOStream.h"
#include "Protocols/IProtocol.h"
#include "Utils/IBuffer.h"

#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace wstest {

class FakeStream : public ASIO::IOStream {
public:
    explicit FakeStream(Protocols::IProtocol* protocol) : IOStream("FakeStream", protocol) {}

    static std::shared_ptr<FakeStream> make(Protocols::IProtocol* protocol)
    {
        return std::make_shared<FakeStream>(protocol);
    }

    // Delivers bytes in reads of at most chunk bytes. False once the protocol stops reading.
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

    std::string sentText(size_t i) const { return std::string(sent.at(i).begin(), sent.at(i).end()); }
    void poll() { io.restart(); io.poll(); }

    std::string localAddress() override { return "127.0.0.1:1"; }
    std::string remoteAddress() override { return "127.0.0.1:2"; }
    void setIOTimeOut(uint32_t, uint32_t) override {}
    uint32_t getIOTimeOutSec() override { return 0; }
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
    void sendBuffer(Utils::IBuffer* b) override
    {
        sent.emplace_back(b->data(), b->data() + b->size());
        b->release();
    }
    boost::asio::io_context& ioContext() override { return io; }

    boost::asio::io_context io;
    std::vector<std::vector<uint8_t>> sent;
    uint8_t* area = nullptr;
    uint32_t areaSize = 0;
    bool noDelay = false;
};

// A frame as the peer would write it (unmasked, or masked with the given key).
inline std::string frameBytes(uint8_t byte0, const std::string& payload, const uint8_t* key = nullptr)
{
    std::string out(1, static_cast<char>(byte0));
    uint8_t m = key ? 0x80 : 0;
    size_t n = payload.size();
    if (n < 126) {
        out += static_cast<char>(m | n);
    } else if (n <= 0xFFFF) {
        out += static_cast<char>(m | 126);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(n & 0xFF);
    } else {
        out += static_cast<char>(m | 127);
        for (int i = 7; i >= 0; --i) out += static_cast<char>((static_cast<uint64_t>(n) >> (8 * i)) & 0xFF);
    }
    if (key) {
        out.append(reinterpret_cast<const char*>(key), 4);
        for (size_t i = 0; i < n; ++i) out += static_cast<char>(payload[i] ^ key[i & 3]);
    } else {
        out += payload;
    }
    return out;
}

} // namespace wstest
