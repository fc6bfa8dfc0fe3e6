// DP frames fed in arbitrary chunks to the frame reader of the control link or of a peer link
// (the first input byte chooses), each verified packet's key/value area walked with the typed
// getters.
#include "DP/BaseProtocol.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/KVPacket.h"
#include "FuzzLog.h"
#include "common_net/FuzzStream.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class Reader : public DP::BaseProtocol {
public:
    explicit Reader(bool peer) : m_peer(peer) {}
    DP::Packets::BasePacket* makePacket(uint32_t type, uint32_t body) override
    {
        return m_peer ? DP::Packets::makeP2PPacket(type, body) : DP::Packets::makeControlPacket(type, body);
    }
    void applyPacket(DP::Packets::BasePacket* p) override
    {
        if (p->length() != p->size()) std::abort();
        auto* kv = dynamic_cast<DP::Packets::KVPacket*>(p);
        if (!kv) return;
        DP::Packets::KVPacket::Iterator it(*kv);
        while (it.next()) {
            switch (it.type()) {
            case DP::Packets::KVPacket::KVT_CSTRING: (void)it.getCStr(); break;
            case DP::Packets::KVPacket::KVT_UINT32: (void)it.getUInt32(); break;
            case DP::Packets::KVPacket::KVT_UINT16: (void)it.getUInt16(); break;
            case DP::Packets::KVPacket::KVT_SNM_ENTRY: (void)it.getSNMEntry(); break;
            case DP::Packets::KVPacket::KVT_HWADDR: (void)it.getHWAddr(); break;
            default: {
                uint32_t n = 0;
                const uint8_t* b = nullptr;
                it.getBinary(n, b);
                volatile uint8_t sink = n ? b[n - 1] : 0;
                (void)sink;
            }
            }
        }
        (void)kv->getCStr(1, "");
        (void)kv->getUInt32(14, 0);
    }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error&) override {}

private:
    bool m_peer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 1) return 0;
    boost::asio::io_context ctx;
    auto stream = std::make_shared<FuzzStream>(ctx, new Reader(data[0] & 1));
    stream->onConnected();
    forEachChunk(data + 1, size - 1, [&](const uint8_t* p, size_t n) { stream->feed(p, n); });
    stream->close();
    return 0;
}
