// Screen-share stream packets as the data network hands them to the participant's decoder: a run
// of packets, each a kind (1 a parameter record, 8 blocks, 9 the blocks that end a frame; the others
// as they come), an entry count, a 2-byte length and the payload, made into a stream data packet and
// passed to Qorvane::Decoder::processData, which makes a decoder from each parameter record the
// packet carries and feeds it the blocks the packet's entries hold. A published frame must fit the
// decoder's image.
#include "DP/Net/BlocksCursor.h"
#include "DP/Net/Data.h"
#include "DP/Packets/P2PPackets.h"
#include "FuzzLog.h"
#include "Qorvane/Decoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

// One received packet as the stream's data record gives it (the kind and the entry count as its
// flags, the payload, the blocks of a BLOCKS packet).
class PacketData final : public DP::Net::Data {
public:
    explicit PacketData(DP::Packets::P2PStrmData* packet) : m_packet(packet) {}
    ~PacketData() override { m_packet->release(); }

    uint32_t flags() const override { return m_packet->u32At(16); }
    uint32_t size() const override { return m_packet->payloadSize(); }
    const uint8_t* data() const override { return m_packet->payload(); }
    void openBlocks() override { m_blocks.open(*m_packet); }
    bool readBlock(Block& out) override { return m_blocks.read(out); }
    uint32_t sid() const override { return 0; }
    uint32_t rdataType() const override { return 0; }

private:
    DP::Packets::P2PStrmData* m_packet;
    DP::Net::BlocksCursor m_blocks;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    Qorvane::Decoder decoder;
    size_t at = 0;
    uint32_t index = 0;
    while (size - at >= 4) {
        const uint16_t kind = data[at];
        const uint16_t count = data[at + 1];
        const size_t length = std::min<size_t>(data[at + 2] | (data[at + 3] << 8), size - at - 4);
        at += 4;
        auto* packet = new DP::Packets::P2PStrmData(7, 3, kind, index++, data + at, static_cast<uint32_t>(length));
        packet->setBlockCount(count);
        at += length;
        auto record = RefObj::Ptr<PacketData>::adopt(new PacketData(packet));
        if (decoder.processData(*record)) {
            const Qorvane::Decoder::Image& image = decoder.image();
            if (!image.pixels || image.width < 1 || image.height < 1 || image.stride < 4 * image.width) std::abort();
        }
    }
    return 0;
}
