#pragma once
// An in-memory stream under a loader: records what is sent and the read area the loader asks
// for, and feeds response bytes into that area in pieces of any size.
#include "ASIO/BaseHTTPLoader.h"
#include "TestSupport/StubStream.h"
#include "Utils/IBuffer.h"

#include <algorithm>
#include <cstring>
#include <string>

class MemStream : public TestSupport::StubStream {
public:
    MemStream() : StubStream("MemStream") {}

    void sendBuffer(Utils::IBuffer* b) override
    {
        sent.append(reinterpret_cast<const char*>(b->data()), b->size());
        b->release();
    }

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

    std::string sent;
};
