#pragma once
// A screen-share stream that records what a host sends, and the stream packets a participant
// would receive from it: the parameter record as kind 1, each flushed frame's blocks as kind 9.
#include "DP/Net/Data.h"
#include "DP/Net/QVStream.h"
#include "RefObj.h"

#include <cstring>
#include <deque>
#include <vector>

namespace QorvaneTest {

class Packet : public DP::Net::Data {
public:
    uint32_t kind = 0;
    std::vector<uint8_t> body;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> blocks;

    // The kind in the low half, the block count in the high half, as the DP stream gives them.
    uint32_t flags() const override { return kind | static_cast<uint32_t>(blocks.size() << 16); }
    uint32_t size() const override { return static_cast<uint32_t>(body.size()); }
    const uint8_t* data() const override { return body.data(); }
    void openBlocks() override { m_next = 0; }
    bool readBlock(Block& out) override
    {
        if (m_next >= blocks.size()) return false;
        const auto& b = blocks[m_next++];
        out.index = b.first;
        out.size = static_cast<uint16_t>(b.second.size());
        out.data = b.second.data();
        return true;
    }
    uint32_t sid() const override { return sender; }
    uint32_t rdataType() const override { return rtype; }
    uint32_t sender = 0, rtype = 0;

private:
    size_t m_next = 0;
};

class FakeStream : public DP::Net::QVStream {
public:
    FakeStream() : DP::Net::QVStream(1, 2, 3) {}

    std::vector<RefObj::Ptr<Packet>> packets;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> waiting;
    std::vector<std::vector<uint8_t>> appData;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> properties;
    std::deque<RefObj::Ptr<Packet>> rdata;    // what participants sent, taken by getNextRData
    std::deque<RefObj::Ptr<Packet>> incoming; // what a participant receives, taken by getNextData
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sentRData; // type and bytes a participant sent

    const char* getName() override { return "7"; }
    uint32_t getDelay() override { return 0; }
    uint32_t getSentFrames() override { return 0; }
    bool hasReadySubscriber() override { return true; }
    bool hasMeta() override { return false; }
    void sendMeta(const uint8_t* data, uint32_t size) override
    {
        auto p = RefObj::Ptr<Packet>::adopt(new Packet);
        p->kind = 1;
        p->body.assign(data, data + size);
        packets.push_back(p);
    }
    void sendBlock(uint16_t index, const uint8_t* data, uint32_t size) override
    {
        waiting.emplace_back(index, std::vector<uint8_t>(data, data + size));
    }
    bool flush() override
    {
        if (waiting.empty()) return false;
        auto p = RefObj::Ptr<Packet>::adopt(new Packet);
        p->kind = 9;
        p->blocks = std::move(waiting);
        waiting.clear();
        packets.push_back(p);
        return true;
    }
    void sendAppData(const uint8_t* data, uint32_t size) override { appData.emplace_back(data, data + size); }
    void sendProperty(const uint8_t* data, uint32_t size, uint32_t id) override
    {
        properties.emplace_back(id, std::vector<uint8_t>(data, data + size));
    }
    void sendLatestData(const uint8_t*, uint32_t) override {}
    void sendRData(uint32_t, uint32_t type, const uint8_t* data, uint32_t size, bool) override
    {
        sentRData.emplace_back(type, std::vector<uint8_t>(data, data + size));
    }
    void rewind() override {}
    RefObj::Ptr<DP::Net::Data> getNextData() override
    {
        if (incoming.empty()) return {};
        RefObj::Ptr<DP::Net::Data> d = incoming.front();
        incoming.pop_front();
        return d;
    }
    RefObj::Ptr<DP::Net::Data> getNextRData() override
    {
        if (rdata.empty()) return {};
        RefObj::Ptr<DP::Net::Data> d = rdata.front();
        rdata.pop_front();
        return d;
    }
};

// The painter ids a host announced (property 0x80000000), in order.
inline std::vector<uint32_t> announcedPainters(const FakeStream& s)
{
    std::vector<uint32_t> ids;
    for (const auto& p : s.properties) {
        if (p.first != 0x80000000u) continue;
        uint32_t id;
        std::memcpy(&id, p.second.data(), 4);
        ids.push_back(id);
    }
    return ids;
}

} // namespace QorvaneTest
