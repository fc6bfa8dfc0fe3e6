// Response heads and bodies (length, chunked, close-delimited) fed to a loader through an
// in-memory stream, cut into pieces at points taken from the input.
#include "ASIO/BaseHTTPLoader.h"
#include "ASIO/EventLoop.h"
#include "TestSupport/StubStream.h"
#include "Exception.h"
#include "Utils/IBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using FuzzStream = TestSupport::StubStream;

class FuzzLoader : public ASIO::BaseHTTPLoader {
public:
    using BaseHTTPLoader::BaseHTTPLoader;
    void onBodyData(uint32_t size) override
    {
        total += size;
        readBuffer.lshift(size);
    }
    void onStateChanged() override {}
    void onError(uint32_t, int32_t, const std::string&) override {}
    uint64_t total = 0;
};

ASIO::EventLoop& loop()
{
    static ASIO::EventLoop* l = new ASIO::EventLoop(false);
    return *l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    const uint8_t step = static_cast<uint8_t>(data[1] | 1);
    data += 2;
    size -= 2;
    auto l = makeRef<FuzzLoader>(loop(), static_cast<uint32_t>(16 + (mode & 0x3F)));
    l->streamBody = (mode & 0x40) != 0;
    l->setURL("http://fuzz/x");
    l->responseHeader.reset(l->newResponseHeader());
    l->watchResponseHeader();
    l->state = ASIO::BaseHTTPLoader::Starting;
    auto s = std::make_shared<FuzzStream>();
    try {
        l->onConnected(s.get());
        size_t pos = 0;
        unsigned k = 0;
        while (pos < size && s->area) {
            // Piece sizes vary with the input's second byte.
            size_t piece = std::max<size_t>(1, (step * (++k)) % 61);
            uint32_t n = static_cast<uint32_t>(std::min<size_t>({piece, size - pos, s->areaSize}));
            if (n == 0) break;
            std::memcpy(s->area, data + pos, n);
            uint8_t* d = s->area;
            uint32_t got = n;
            s->area = nullptr;
            pos += n;
            if (!l->onDataReceived(s.get(), d, got)) break;
            s->area = d;
            s->areaSize = got;
        }
        if (!l->isFinished()) l->onDisconnected(s.get());
    } catch (const Exception&) {
        // Refusals of the read path (oversized chunk headers) end the load there.
    }
    loop().poll(true);
    return 0;
}
