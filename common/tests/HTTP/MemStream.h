#pragma once
// An in-memory stream under a loader: records what is sent and the read area the loader asks
// for, and feeds response bytes into that area in pieces of any size.
#include "ASIO/BaseHTTPLoader.h"
#include "ASIO/IOStream.h"
#include "Utils/IBuffer.h"

#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <cstring>
#include <string>

class MemStream : public ASIO::IOStream {
public:
    MemStream() : IOStream("MemStream", nullptr) {}

    std::string localAddress() override { return "mem:1"; }
    std::string remoteAddress() override { return "mem:2"; }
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
        area = data;
        areaSize = size;
    }
    void sendBuffer(Utils::IBuffer* b) override
    {
        sent.append(reinterpret_cast<const char*>(b->data()), b->size());
        b->release();
    }
    boost::asio::io_context& ioContext() override { return ctx; }

    // Feeds bytes as one socket read would (split further when the area is smaller). Returns
    // false once the loader stopped reading.
    bool feed(ASIO::BaseHTTPLoader& loader, const std::string& bytes)
    {
        size_t pos = 0;
        while (pos < bytes.size()) {
            if (!area) return false;
            uint32_t n = static_cast<uint32_t>(std::min<size_t>(areaSize, bytes.size() - pos));
            if (n == 0) return false;
            std::memcpy(area, bytes.data() + pos, n);
            uint8_t* d = area;
            uint32_t s = n;
            area = nullptr;
            pos += n;
            if (!loader.onDataReceived(this, d, s)) return false;
            area = d;
            areaSize = s;
        }
        return true;
    }

    boost::asio::io_context ctx;
    std::string sent;
    uint8_t* area = nullptr;
    uint32_t areaSize = 0;
};
