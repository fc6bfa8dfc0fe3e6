// Response heads and bodies (length, chunked, close-delimited) fed to a loader through an
// in-memory stream, cut into pieces at points taken from the input. Input: three control bytes,
// then the bytes of the response(s).
//   byte 0: bits 0-5 the read chunk (16 + value), bit 6 the body streamed, bit 7 the load ends
//           with an I/O error instead of a disconnect
//   byte 1: the step of the piece sizes
//   byte 2: bits 0-1 the largest piece (61, 509, 4093 or 65521 bytes); bits 2-3 a listener on
//           the head: 0 none, 1 refuses the first head, 2 refuses it and sends the request again
//           on the same connection, 3 refuses every head of status 400 and above; bit 4 the
//           request URL is https (a redirect to http is refused)
// Inputs run up to the 64 KiB head limit and past it (-max_len in http_response.options).
#include "FuzzLog.h"
#include "ASIO/BaseHTTPLoader.h"
#include "ASIO/Error.h"
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "TestSupport/StubStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using FuzzStream = TestSupport::StubStream;

enum Listener : uint8_t { NoListener = 0, RefuseFirst = 1, RestartFirst = 2, RefuseErrors = 3 };

class FuzzLoader : public ASIO::BaseHTTPLoader {
public:
    FuzzLoader(ASIO::EventLoop& l, uint32_t chunk, uint8_t listener) : BaseHTTPLoader(l, chunk), m_listener(listener) {}

    void begin(FuzzStream& s)
    {
        responseHeader.reset(newResponseHeader());
        watchResponseHeader();
        state = Starting;
        onConnected(&s);
    }
    void watchResponseHeader() override
    {
        if (m_listener != NoListener) responseHeader->listener = this;
    }
    bool acceptResponse() override
    {
        ++m_heads;
        switch (m_listener) {
        case RefuseFirst: return m_heads > 1;
        case RestartFirst:
            if (m_heads > 1) return true;
            restart(false);
            return false;
        case RefuseErrors: return responseHeader->status < 400;
        default: return true;
        }
    }
    void onBodyData(uint32_t size) override
    {
        total += size;
        readBuffer.lshift(size);
    }
    void onStateChanged() override {}
    void onError(uint32_t, int32_t, const std::string&) override {}
    uint64_t total = 0;

private:
    uint8_t m_listener;
    uint32_t m_heads = 0;
};

ASIO::EventLoop& loop()
{
    static ASIO::EventLoop* l = new ASIO::EventLoop(false);
    return *l;
}

constexpr size_t kLargestPiece[4] = {61, 509, 4093, 65521};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 3) return 0;
    const uint8_t mode = data[0];
    const uint8_t step = static_cast<uint8_t>(data[1] | 1);
    const size_t largest = kLargestPiece[data[2] & 3];
    const uint8_t listener = static_cast<uint8_t>((data[2] >> 2) & 3);
    const bool secure = (data[2] & 0x10) != 0;
    data += 3;
    size -= 3;
    auto l = makeRef<FuzzLoader>(loop(), static_cast<uint32_t>(16 + (mode & 0x3F)), listener);
    l->setStreamBody((mode & 0x40) != 0);
    l->setURL(secure ? "https://fuzz/x" : "http://fuzz/x");
    auto s = std::make_shared<FuzzStream>();
    try {
        l->begin(*s);
        size_t pos = 0;
        unsigned k = 0;
        while (pos < size && s->area) {
            // Piece sizes vary with the input's second byte.
            size_t piece = std::max<size_t>(1, (static_cast<size_t>(step) * (++k) * 7) % largest);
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
        if (!l->isFinished()) {
            if (mode & 0x80)
                l->onIOError(s.get(), ASIO::IOStream::READ, ASIO::Error("Connection reset by peer", 104));
            else
                l->onDisconnected(s.get());
        }
    } catch (const Exception&) {
        // Refusals of the read path (oversized chunk headers) end the load there.
    }
    loop().poll(true);
    return 0;
}
