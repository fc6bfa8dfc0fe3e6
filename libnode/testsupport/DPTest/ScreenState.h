#pragma once
// Test support for runs of several nodes: a host's screen state sent through the stream handle,
// what a handle hands out pulled from the start, and the handle's ready check asked on the loop.
#include "ASIO/EventLoop.h"
#include "DP/Net/Data.h"
#include "DP/Net/QVStream.h"
#include "TestSupport/Pump.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace DPTest {

// Everything the handle hands out, pulled from the start: one entry per data item, its bytes.
inline std::vector<std::string> pulled(DP::Net::QVStream& handle)
{
    handle.rewind();
    std::vector<std::string> out;
    while (RefObj::Ptr<DP::Net::Data> d = handle.getNextData())
        out.emplace_back(reinterpret_cast<const char*>(d->data()), d->size());
    return out;
}

// The host's screen state: meta, five blocks in one frame, application data.
inline void sendState(DP::Net::QVStream& s, const std::string& app)
{
    // META of a 160 x 32 screen in tiles of 32 (five blocks): u32 record size, the record
    // (tags 0-5), 12 zero bytes.
    const uint16_t rec[12] = {0x0000, 0x0100, 0x0001, 160, 0x0002, 32, 0x0003, 32, 0x0004, 3, 0x0005, 5};
    std::vector<uint8_t> meta(4 + sizeof rec + 12, 0);
    const uint32_t n = sizeof rec;
    std::memcpy(meta.data(), &n, 4);
    std::memcpy(meta.data() + 4, rec, sizeof rec);
    s.sendMeta(meta.data(), static_cast<uint32_t>(meta.size()));
    for (uint16_t i = 0; i < 5; ++i) {
        const std::string block = "block" + std::to_string(i);
        s.sendBlock(i, reinterpret_cast<const uint8_t*>(block.data()), static_cast<uint32_t>(block.size()));
    }
    s.flush();
    s.sendAppData(reinterpret_cast<const uint8_t*>(app.data()), static_cast<uint32_t>(app.size()));
}

// Asked on the loop, which the handle's check waits for; the caller's thread pumps the loop.
inline bool readySubscriber(ASIO::EventLoop& loop, DP::Net::QVStream& s)
{
    bool ready = false, asked = false;
    loop.post([&] {
        ready = s.hasReadySubscriber();
        asked = true;
    });
    TestSupport::pumpUntil(loop, [&] { return asked; });
    return ready;
}

} // namespace DPTest
