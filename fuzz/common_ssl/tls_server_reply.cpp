// Feeds arbitrary bytes as a server's reply to a TLS transport in its handshake: record framing,
// input buffer growth and the handshake must fail cleanly (an exception from the read path),
// never crash or read out of bounds. The first byte picks the read size.
#include "FuzzLog.h"
#include "ASIO/EventLoop.h"
#include "Protocols/IProtocol.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"
#include "TestSupport/StubStream.h"
#include "Utils/IBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>

namespace {

class Upper : public Protocols::IProtocol {
public:
    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override { return false; }
};

class Bottom : public TestSupport::StubStream {
public:
    Bottom(boost::asio::io_context& c, Protocols::IProtocol* p) : StubStream("FuzzStream", p, &c) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 1) return 0;
    uint32_t chunk = 1u + data[0] * 97u;
    ++data;
    --size;
    ASIO::EventLoop loop(false);
    auto* transport = new WinSSLTransport(SSLEngine::instance(), loop, new Upper, "fuzz.example");
    auto bottom = std::make_shared<Bottom>(loop.ioContext(), transport);
    try {
        bottom->onConnected();
        while (size > 0 && bottom->area && bottom->state() == ASIO::IOStream::Connected) {
            uint32_t n = std::min<uint32_t>({chunk, bottom->areaSize,
                                             static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX))});
            uint8_t* area = bottom->area;
            bottom->area = nullptr;
            if (n) std::memcpy(area, data, n);
            data += n;
            size -= n;
            if (bottom->onDataReceived(area, n)) bottom->requestData(area, n);
            if (n == 0) break;
        }
    } catch (const std::exception&) {
        // A refusal from the read path: the connection would report it and close.
    }
    bottom->close();
    loop.ioContext().restart();
    loop.ioContext().poll();
    return 0;
}
