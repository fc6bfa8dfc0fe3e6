// The length-prefixed packet reader fed arbitrary bytes in arbitrary chunks.
#include "FuzzLog.h"
#include "FuzzStream.h"
#include "Protocols/LPProtocol.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class Packets : public Protocols::LPProtocol {
public:
    Packets() : LPProtocol(8) { sizeLimit = 0x10000; }
    bool onPacket(Protocols::LPPacket* p) override
    {
        // Every packet is whole: its length word equals its size.
        if (packetSize(p->data()) != p->size()) std::abort();
        return true;
    }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    boost::asio::io_context ctx;
    auto stream = std::make_shared<FuzzStream>(ctx, new Packets);
    stream->onConnected();
    forEachChunk(data, size, [&](const uint8_t* p, size_t n) { stream->feed(p, n); });
    stream->close();
    return 0;
}
