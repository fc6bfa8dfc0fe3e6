#pragma once
// A stream of a given type on this node with subscribers on in-memory connections, and readers
// of what each subscriber was sent.
#include "DP/BaseNode.h"
#include "DP/BaseStream.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/RDataManager.h"
#include "TestSupport/AsioTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace DPTest {

class Node : public DP::BaseNode {
public:
    using BaseNode::BaseNode;
    void onUnused() override { ++unused; }
    int unused = 0;
};

class Stream : public DP::BaseStream {
public:
    using BaseStream::BaseStream;
    DP::RDataManager* createRDM(uint32_t) override { return new DP::RDataManager("RDataReceiver"); }
    void send2Server(DP::Packets::BasePacket* p) override
    {
        toServer.push_back(p->type());
        if (p->type() == DP::Packets::Type::StrmJoined) {
            auto* j = static_cast<DP::Packets::StrmJoined*>(p);
            joined.push_back({j->level(), j->delay()});
        }
        p->release();
    }
    void send2Seeder(DP::Packets::BasePacket* p) override { p->release(); }
    void onGoodStat(int32_t v, int32_t d) override
    {
        scores.push_back("good(" + std::to_string(v) + "," + std::to_string(d) + ")");
    }
    void onBadStat(int32_t v, int32_t d) override
    {
        scores.push_back("bad(" + std::to_string(v) + "," + std::to_string(d) + ")");
    }

    std::vector<uint32_t> toServer;
    std::vector<std::pair<int32_t, uint32_t>> joined;
    std::vector<std::string> scores;
};

// One frame as a subscriber receives it.
struct Frame {
    uint32_t type = 0;
    uint16_t kind = 0;
    uint16_t count = 0;
    uint32_t index = 0;
    std::string body; // from offset 8
};

struct Subscriber {
    std::shared_ptr<TestSupport::TestStream> conn;
    size_t seen = 0;
    explicit Subscriber(boost::asio::io_context& ctx)
    {
        auto c = std::make_shared<TestSupport::RecordingProtocol::Counters>();
        conn = TestSupport::TestStream::create(ctx, new TestSupport::RecordingProtocol(c));
        conn->connect();
        TestSupport::pumpUntil(ctx, [&] { return conn->state() == ASIO::IOStream::Connected; });
    }
    // The frames written since the last call.
    std::vector<Frame> frames(boost::asio::io_context& ctx)
    {
        TestSupport::drain(ctx);
        std::vector<Frame> out;
        const std::string& w = conn->written;
        while (seen + 8 <= w.size()) {
            Frame f;
            uint32_t len;
            std::memcpy(&len, w.data() + seen, 4);
            std::memcpy(&f.type, w.data() + seen + 4, 4);
            if (len >= 24) {
                std::memcpy(&f.kind, w.data() + seen + 16, 2);
                std::memcpy(&f.count, w.data() + seen + 18, 2);
                std::memcpy(&f.index, w.data() + seen + 20, 4);
            }
            f.body = w.substr(seen + 8, len - 8);
            out.push_back(f);
            seen += len;
        }
        return out;
    }
};

// META of a screen: u32 record size, the record (tags 0-5), 12 zero bytes.
inline DP::Packets::P2PStrmData* meta(uint32_t index, uint16_t w, uint16_t h, uint16_t s, uint16_t c = 5)
{
    const uint16_t rec[12] = {0x0000, 0x0100, 0x0001, w, 0x0002, h, 0x0003, s, 0x0004, 3, 0x0005, c};
    std::string payload(4 + sizeof rec + 12, '\0');
    const uint32_t n = sizeof rec;
    std::memcpy(&payload[0], &n, 4);
    std::memcpy(&payload[4], rec, sizeof rec);
    return new DP::Packets::P2PStrmData(1, 2, 1, index, payload.data(), static_cast<uint32_t>(payload.size()));
}

// A BLOCKS packet (kind 8, or 9 ending a frame) whose last block has index `index`.
inline DP::Packets::P2PStrmData* blocks(uint32_t index, bool eof,
                                        const std::vector<std::pair<uint16_t, std::string>>& b)
{
    std::string payload;
    for (auto& [number, bytes] : b) {
        const uint16_t size = static_cast<uint16_t>(bytes.size());
        payload.append(reinterpret_cast<const char*>(&number), 2);
        payload.append(reinterpret_cast<const char*>(&size), 2);
        payload += bytes;
    }
    auto* p =
        new DP::Packets::P2PStrmData(1, 2, eof ? 9 : 8, index, payload.data(), static_cast<uint32_t>(payload.size()));
    p->setBlockCount(static_cast<uint16_t>(b.size()));
    return p;
}

// One block (kind 2, or 3 ending a frame): its bytes, then the block number as u32.
inline DP::Packets::P2PStrmData* block(uint32_t index, bool eof, uint16_t number, const std::string& bytes)
{
    std::string payload = bytes;
    const uint32_t n = number;
    payload.append(reinterpret_cast<const char*>(&n), 4);
    return new DP::Packets::P2PStrmData(1, 2, eof ? 3 : 2, index, payload.data(),
                                        static_cast<uint32_t>(payload.size()));
}

} // namespace DPTest
