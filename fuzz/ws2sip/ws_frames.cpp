// The WebSocket parser fed arbitrary bytes in arbitrary chunks: on the server side (upgrade
// request first), on the client side past the handshake, or on the client side from its upgrade
// check (the server's reply head to a request with a fixed key, then frames).
// First byte: bits 0-5 the chunk size less one; bit 6 server side; bit 7 client upgrade.
// The socket's maximum (kMaximum) is below the longest seeds, so the frame, reassembly and
// upgrade-head limits are reached and passed.
#include "FuzzLog.h"
#include "Exception.h"
#include "FuzzStream.h"
#include "Protocols/WEBSocket.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kMaximum = 0x11000; // above 65535, so 64-bit lengths are taken too

class Sink : public Protocols::WEBSocket {
public:
    Sink() : WEBSocket(64, kMaximum) {}
    void onFrameData(uint32_t, const uint8_t* data, uint32_t size) override
    {
        // Touch every byte the parser hands over.
        for (uint32_t i = 0; i < size; ++i) sum += data[i];
    }
    uint32_t sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 1) return 0;
    size_t chunk = (data[0] & 0x3F) + 1;
    bool upgrade = data[0] & 0x80;
    bool server = !upgrade && (data[0] & 0x40);
    auto* ws = new Sink();
    auto stream = std::make_shared<FuzzStream>(ws);
    try {
        stream->onConnected();
        if (upgrade) {
            // As sendHandshake leaves it, with the key of the sample handshake (its accept value
            // is s3pPLMBiTxaQ9kYGzzhZRbK+xOo=).
            ws->handshakeKey = "dGhlIHNhbXBsZSBub25jZQ==";
            ws->readState = Protocols::WEBSocket::ReadResponse;
            ws->connState = Protocols::WEBSocket::Upgrading;
            ws->flags |= Protocols::WEBSocket::MaskOutgoing;
        } else if (!server) {
            // Straight to frames, as after a client's handshake.
            ws->readState = Protocols::WEBSocket::ReadHeader;
            ws->connState = Protocols::WEBSocket::Open;
            ws->flags |= Protocols::WEBSocket::MaskOutgoing;
            ws->wanted = 2;
        }
        stream->feed(data + 1, size - 1, chunk);
    } catch (const Exception&) {}
    stream->close();
    stream->io.poll();
    return 0;
}
