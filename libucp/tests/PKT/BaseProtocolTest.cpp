#include "UCP/BaseProtocol.h"

#include "Hex.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/Ping.h"

#include <gtest/gtest.h>

using namespace UCP;
using namespace UCP::PKT;
using UCPTest::hex;
using UCPTest::thrown;

namespace {

std::string hexAddress(const void* p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

int g_processed = 0;
BaseProtocol* g_protocol = nullptr;
BasePacket* g_packet = nullptr;

void countingProcessor(BaseProtocol* protocol, BasePacket* packet)
{
    ++g_processed;
    g_protocol = protocol;
    g_packet = packet;
}

} // namespace

TEST(BaseProtocol, UsesA16ByteHeaderAndTheDefaultLimit)
{
    BaseProtocol p;
    EXPECT_EQ(p.headerSize, 16u);
    EXPECT_EQ(p.sizeLimit, 0x80000u);
    EXPECT_NE(BaseProtocol::factories[1], nullptr); // constructing one registers the factories
}

TEST(BaseProtocol, UnsupportedTypesAreRefused)
{
    BaseProtocol p;
    const std::string self = hexAddress(&p);
    struct Case {
        const char* header;
        const char* text;
    };
    const Case cases[] = {
        {"20000000 00000000 2E000000 00000000", "unsupported command type 0x00002E (size: 32)"},
        {"20000000 00000000 FFFFFFFF 00000000", "unsupported command type 0xFFFFFFFF (size: 32)"},
        {"10000000 00000000 04000000 00000000", "unsupported command type 0x000004 (size: 16)"},
        {"10000000 00000000 00000000 00000000", "unsupported command type 0x000000 (size: 16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto h = hex(c.header);
        EXPECT_EQ(thrown([&] { p.createPacket(h.data()); }), "Protocol[" + self + "] " + c.text);
    }
}

TEST(BaseProtocol, CreatesThroughTheFactoryOfTheType)
{
    BaseProtocol p;
    const auto h = hex("30000000 00000000 03000000 00000000");
    auto* packet = p.createPacket(h.data());
    ASSERT_NE(dynamic_cast<Ping*>(packet), nullptr);
    EXPECT_EQ(packet->size(), 48u);
    packet->release();
    const auto shortPing = hex("20000000 00000000 03000000 00000000");
    EXPECT_EQ(thrown([&] { p.createPacket(shortPing.data()); }), "Too small Ping packet(32 bytes)");
}

TEST(BaseProtocol, DispatchesToTheProcessorOfTheType)
{
    BaseProtocol p;
    const std::string self = hexAddress(&p);
    auto ok = Ptr<Ok>::adopt(new Ok);
    EXPECT_EQ(thrown([&] { p.onPacket(ok.get()); }),
              "Protocol[" + self + "] no packet processor for 0x000001 (size: 16)");

    const auto saved = BaseProtocol::processors[1];
    BaseProtocol::processors[1] = &countingProcessor;
    g_processed = 0;
    EXPECT_TRUE(p.onPacket(ok.get()));
    BaseProtocol::processors[1] = saved;
    EXPECT_EQ(g_processed, 1);
    EXPECT_EQ(g_protocol, &p);
    EXPECT_EQ(g_packet, ok.get());
    EXPECT_EQ(ok->refCount(), 1); // the processor took no reference
}
