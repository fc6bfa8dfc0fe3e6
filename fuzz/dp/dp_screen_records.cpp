// Screen stream records from the network fed to the screen data manager of a stream with
// subscribers (current and older protocol), interleaved with late subscriptions, resumes, pulls
// of the local consumer and statistics. Input: records of
//   u8 op | u16 kind | u16 block count | u32 index | u16 payload length | payload
// op 0-199 hands the record over as seeder data; 200-219 subscribes a new connection from the
// index; 220-239 resumes every subscriber; 240-249 pulls the stored state; 250-255 a statistic.
#include "DP/BaseNode.h"
#include "DP/BaseStream.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/QorvaneSDM.h"
#include "DP/RDataManager.h"
#include "FuzzLog.h"
#include "FuzzDoubles.h"
#include "Protocols/IProtocol.h"
#include "common_net/FuzzStream.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using DPFuzz::Node;
using DPFuzz::Stream;

class Idle : public Protocols::IProtocol {
public:
    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override { return false; }
};

template <class T>
T take(const uint8_t*& p, size_t& n)
{
    T v{};
    if (n < sizeof(T)) {
        n = 0;
        return v;
    }
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    n -= sizeof(T);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    boost::asio::io_context ctx;
    std::vector<std::shared_ptr<FuzzStream>> conns;
    {
        auto n0 = makeRef<Node>(5, 0x55);
        auto stream = makeRef<Stream>(1, 2, 2, "5", n0.get());
        stream->init();
        auto* sdm = static_cast<DP::QorvaneSDM*>(stream->sdm());
        auto subscribe = [&](uint32_t from, uint32_t version) {
            if (conns.size() >= 8) return;
            conns.push_back(std::make_shared<FuzzStream>(ctx, new Idle));
            conns.back()->onConnected();
            stream->subscribe(conns.back().get(), from, version);
        };
        subscribe(0, 0x00010002);
        subscribe(0, 0x00010001);
        while (size > 0) {
            const uint8_t op = take<uint8_t>(data, size);
            const uint16_t kind = take<uint16_t>(data, size);
            const uint16_t count = take<uint16_t>(data, size);
            const uint32_t index = take<uint32_t>(data, size);
            uint32_t len = take<uint16_t>(data, size);
            if (len > size) len = static_cast<uint32_t>(size);
            if (op < 200) {
                auto* p = new DP::Packets::P2PStrmData(1, 2, kind, index, data, len);
                p->setBlockCount(count);
                stream->onSeederData(p);
                p->release();
            } else if (op < 220) {
                subscribe(index, kind & 1 ? 0x00010001 : 0x00010002);
            } else if (op < 240) {
                for (auto& c : conns) stream->onSubscriberAllBuffersWriten(c.get());
            } else if (op < 250) {
                sdm->rewind();
                uint32_t last = 0;
                for (int i = 0; i < 100000; ++i) {
                    DP::Packets::P2PStrmData* p = sdm->nextPacket(last);
                    if (!p) break;
                    last = p->index();
                    p->release();
                }
            } else {
                DP::Packets::P2PStrmStat st(1, 2, index);
                st.addUInt32(DP::Packets::P2PStrmStat::kSkippedFrames, count);
                sdm->onStat(&st);
            }
            data += len;
            size -= len;
        }
        std::string dump;
        sdm->dump(dump);
    }
    for (auto& c : conns) c->close();
    return 0;
}
