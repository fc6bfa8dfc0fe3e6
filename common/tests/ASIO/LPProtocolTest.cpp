/*
 * Feeds length-prefixed packets through an in-memory stream into an LPProtocol and checks how they
 * are cut apart, rejected, owned and sent. A packet's length field counts its 8-byte header too,
 * and is checked against the header size and the limit before the packet is accepted. The result
 * of onPacket() decides who releases a packet, which the ownership tests follow through the
 * process-wide count of live buffers. Results are collected in objects outside the protocol,
 * because the stream owns the protocol and frees it.
 */
#include "Protocols/LPProtocol.h"

#include "TestSupport/AsioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::pumpUntil;
using TestSupport::TestStream;

// An 8-byte header: length (u32 LE) and type (u32 LE).
std::string packet(uint32_t type, const std::string& body, int64_t lengthOverride = -1)
{
    // Any override from 0 up is written as it is, so the header can disagree with the body; a
    // negative one means the true length. The 64-bit parameter leaves room for 0xFFFFFFFF beside
    // the -1.
    uint32_t len = lengthOverride >= 0 ? static_cast<uint32_t>(lengthOverride) : static_cast<uint32_t>(8 + body.size());
    std::string s(8, '\0');
    for (int i = 0; i < 4; ++i) {
        // Shifting gives little-endian bytes on any host: a length of 308 (0x134) becomes 34 01 00
        // 00.
        s[i] = static_cast<char>(len >> (8 * i));
        s[4 + i] = static_cast<char>(type >> (8 * i));
    }
    return s + body;
}

struct Seen {
    std::vector<std::string> packets; // whole packets, header included
    std::vector<std::string> errors;
    int disconnected = 0;
    // Packets the handler kept; the test that asks for them has to release each one.
    std::vector<Protocols::LPPacket*> kept;
};

class Packets : public Protocols::LPProtocol {
public:
    Packets(Seen& s, bool keep = false) : LPProtocol(8), seen(s), m_keep(keep) {}
    bool onPacket(Protocols::LPPacket* p) override
    {
        seen.packets.emplace_back(reinterpret_cast<const char*>(p->data()), p->size());
        if (m_keep) seen.kept.push_back(p);
        // True leaves the packet to the base class to release, false says the handler now owns it.
        return !m_keep;
    }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error& e) override { seen.errors.push_back(e.message); }
    void onDisconnected(ASIO::IOStream* s) override
    {
        ++seen.disconnected;
        LPProtocol::onDisconnected(s);
    }
    Seen& seen;

private:
    bool m_keep;
};

// seen is declared before stream, as the protocol holds a reference to it and goes away with the
// stream.
struct Fixture {
    boost::asio::io_context ctx;
    Seen seen;
    Packets* proto;
    std::shared_ptr<TestStream> stream;
    explicit Fixture(bool keep = false, uint32_t limit = 0)
    {
        proto = new Packets(seen, keep);
        // Set before connecting, so that it applies from the first header on; 0 keeps the
        // protocol's own limit.
        if (limit) proto->sizeLimit = limit;
        stream = TestStream::create(ctx, proto);
        stream->connect();
        pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; });
    }
    // Feeds the bytes in pieces of `chunk` (0: all at once), running the loop after each.
    void feed(const std::string& bytes, size_t chunk)
    {
        // With empty input chunk stays 0, but then the loop below does not run at all.
        if (chunk == 0) chunk = bytes.size();
        for (size_t i = 0; i < bytes.size(); i += chunk) {
            stream->feed(bytes.substr(i, chunk));
            // Without this the pieces could pile up in the stream and be read together, and the
            // split would not be tested.
            TestSupport::drain(ctx);
        }
    }
};

TEST(LPProtocolTest, PacketsSurviveAnySplitOrCoalescing)
{
    const std::string wire = packet(1, "hello") + packet(2, "") + packet(3, std::string(300, 'x')) + packet(4, "z");
    // The packets take 13, 8, 308 and 9 bytes. 1 and 3 cut through headers, 8 is exactly a header,
    // 13 exactly the first packet, and 307 ends inside the third.
    for (size_t chunk : {size_t(0), size_t(1), size_t(3), size_t(8), size_t(13), size_t(307)}) {
        Fixture f;
        f.feed(wire, chunk);
        ASSERT_EQ(f.seen.packets.size(), 4u) << chunk;
        EXPECT_EQ(f.seen.packets[0], packet(1, "hello")) << chunk;
        EXPECT_EQ(f.seen.packets[1], packet(2, "")) << chunk;
        EXPECT_EQ(f.seen.packets[2], packet(3, std::string(300, 'x'))) << chunk;
        EXPECT_EQ(f.seen.packets[3], packet(4, "z")) << chunk;
        EXPECT_TRUE(f.seen.errors.empty());
        EXPECT_EQ(f.stream->readMode, uint32_t(ASIO::IOStream::ReadExact));
    }
}

TEST(LPProtocolTest, LengthOutsideHeaderSizeAndLimitIsAProtocolError)
{
    struct Case {
        const char* name;
        uint32_t length;
        const char* error; // null: accepted
    };
    const uint32_t limit = 64;
    const Case cases[] = {
        {"at the limit", limit, nullptr},
        {"one above", limit + 1, "LPProtocol::onDataReceived() - Package too large (65 bytes)"},
        {"huge", 0xFFFFFFFF, "LPProtocol::onDataReceived() - Package too large (4294967295 bytes)"},
        {"shorter than a header", 7,
         "LPProtocol::onDataReceived() - Package size (7 bytes) less then packet header size (8 bytes)"},
        {"zero", 0, "LPProtocol::onDataReceived() - Package size (0 bytes) less then packet header size (8 bytes)"},
    };
    for (const Case& k : cases) {
        Fixture f(false, limit);
        // Only a valid length gets its body (64 - 8 = 56 bytes). The others send the bare header,
        // so the error has to come from the header alone, without waiting for a body.
        std::string body = k.length > 8 && k.length <= limit ? std::string(k.length - 8, 'b') : "";
        f.feed(packet(9, body, k.length), 0);
        if (!k.error) {
            EXPECT_EQ(f.seen.packets.size(), 1u) << k.name;
            EXPECT_TRUE(f.seen.errors.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(f.seen.errors.size(), 1u) << k.name;
        EXPECT_EQ(f.seen.errors[0], k.error) << k.name;
        EXPECT_EQ(f.seen.disconnected, 1) << k.name;
        EXPECT_TRUE(f.seen.packets.empty()) << k.name;
        EXPECT_EQ(f.stream->state(), ASIO::IOStream::Closed) << k.name;
    }
}

TEST(LPProtocolTest, AHandlerThatKeepsAPacketOwnsIt)
{
    int32_t live = Utils::IBuffer::liveCount.load();
    {
        Fixture f(true);
        f.feed(packet(1, "ab") + packet(2, "cd"), 0);
        ASSERT_EQ(f.seen.kept.size(), 2u);
        EXPECT_EQ(Utils::IBuffer::liveCount.load(), live + 2);
        // The protocol no longer knows these packets; without the release the count at the end
        // would stay 2 too high.
        for (auto* p : f.seen.kept) p->release();
        f.stream->close();
    }
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), live);
}

TEST(LPProtocolTest, APacketLeftHalfReadIsFreedWithTheProtocol)
{
    int32_t live = Utils::IBuffer::liveCount.load();
    {
        Fixture f;
        // 10 of 14 bytes: the whole header and 2 of the 6 body bytes. The packet buffer exists by
        // then but never reaches onPacket(), so the protocol has to free it.
        f.feed(packet(1, "abcdef").substr(0, 10), 0);
        EXPECT_EQ(Utils::IBuffer::liveCount.load(), live + 1);
        f.stream->close();
    }
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), live);
}

// A derived protocol whose createPacket hands out a buffer shorter than the packet.
class ShortPackets : public Protocols::LPProtocol {
public:
    explicit ShortPackets(std::vector<std::string>& errs) : LPProtocol(8), errors(errs) {}
    // Room for the header only, while the header fed below announces 108 bytes.
    Protocols::LPPacket* createPacket(const uint8_t* header) override { return new Protocols::LPPacket(8, header, 8); }
    bool onPacket(Protocols::LPPacket*) override { return true; }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error& e) override { errors.push_back(e.message); }
    std::vector<std::string>& errors;
};

TEST(LPProtocolTest, AShortPacketBufferFailsInsteadOfOverrunning)
{
    boost::asio::io_context ctx;
    // Declared before the stream, whose protocol keeps a reference to it.
    std::vector<std::string> errors;
    auto stream = TestStream::create(ctx, new ShortPackets(errors));
    stream->connect();
    stream->feed(packet(1, std::string(100, 'q')));
    ASSERT_TRUE(pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Closed; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("shorter than the packet"), std::string::npos);
}

TEST(LPProtocolTest, SendHandsThePacketToTheStream)
{
    Fixture f;
    std::string wire = packet(5, "out");
    // The third argument is the header size; the body is written behind those 8 bytes separately.
    auto* p = new Protocols::LPPacket(static_cast<uint32_t>(wire.size()), wire.data(), 8);
    std::memcpy(p->data() + 8, "out", 3);
    // The reference goes with the call, so the test does not release the packet.
    f.proto->send(p);
    TestSupport::drain(f.ctx);
    EXPECT_EQ(f.stream->written, wire);
}

} // namespace
