// The debug console's line assembly and command parser fed arbitrary bytes in arbitrary chunks.
#include "FuzzLog.h"
#include "FuzzStream.h"
#include "Protocols/AppDebug.h"

#include <cstdint>
#include <memory>

namespace {

class Quiet : public Protocols::AppDebug {
public:
    Quiet() : AppDebug(256) {}
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    boost::asio::io_context ctx;
    auto stream = std::make_shared<FuzzStream>(ctx, new Quiet);
    stream->onConnected();
    forEachChunk(data, size, [&](const uint8_t* p, size_t n) { stream->feed(p, n); });
    stream->close();
    ctx.restart();
    ctx.poll();
    return 0;
}
