/*
 * Checks the RTCP a client exchanges with the conference bridge, together with the quality
 * hold-off and the VP8 payload reader that belong to it. Incoming compounds are given as bytes and
 * come out as recorded flow and picture-loss calls. Outgoing packets are caught on a wire and read
 * back by an independent parser, so that a layout mistake in the writer is not repeated by its
 * reader. An observer needs both a transport and an SSRC before it announces anything. Byte order
 * deserves care throughout, since the length fields and the client's own SSRC are written in
 * opposite orders.
 */
#include "ViE/RtcpObserver.h"
#include "ViE/RtcpPacket.h"
#include "ViE/SourcesQuality.h"
#include "ViE/Vp8PayloadDescriptor.h"

#include "TestSupport/Hex.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

using namespace qv::ViE;
using TestSupport::hex;

namespace {

// The conference bridge's side: its own reader of what the client announces, written from the
// packet layout and nothing else of the client's.
struct Announcement {
    uint32_t senderSsrc = 0; // from the receiver-report prefix
    uint8_t layers = 0;
    uint32_t sequence = 0;
    uint32_t flowWord = 0;
    std::vector<std::pair<uint32_t, uint32_t>> slots; // SSRC, value
};

// The lowest byte comes first: 45 23 01 00 reads as 0x00012345.
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Accepts exactly one shape: a receiver report of 8 bytes followed by an application packet of 32
// bytes plus 8 for each slot. Anything else gives nullopt, so a malformed announcement fails the
// test instead of being half read.
std::optional<Announcement> readAnnouncement(const std::vector<uint8_t>& b)
{
    // The size is tested first, since the later indexes rely on at least 40 bytes. 201 marks the
    // receiver report, 204 the application packet, and 0x81 stands for version 2 with subtype 1.
    if (b.size() < 40 || b[0] != 0x80 || b[1] != 201 || b[8] != 0x81 || b[9] != 204) return std::nullopt;
    if (std::memcmp(&b[16], "VEXA", 4) != 0) return std::nullopt;
    // Unlike the values read with le32, the length field has its high byte first.
    const size_t words = (size_t(b[10]) << 8) | b[11];
    const size_t n = b[23];
    // RTCP counts the length in 32-bit words less one. With four slots the application packet
    // takes 64 bytes, so the field is 15 and the whole compound 72 bytes. Checking the true size
    // too keeps the slot loop below inside the buffer.
    if ((words + 1) * 4 != 32 + 8 * n || b.size() != 8 + 32 + 8 * n) return std::nullopt;
    Announcement a;
    a.senderSsrc = le32(&b[4]);
    a.layers = b[22];
    a.sequence = le32(&b[24]);
    a.flowWord = le32(&b[32]);
    // Slots start at byte 40 and take 8 bytes each, the SSRC first and the value after it; slot 3
    // lies at bytes 64 to 71.
    for (size_t i = 0; i < n; ++i) a.slots.emplace_back(le32(&b[40 + 8 * i]), le32(&b[44 + 8 * i]));
    return a;
}

// Keeps a copy of each RTCP compound it is given, in order. RTP is accepted and dropped, as these
// tests send none.
class Wire final : public Media::Streams::Transport {
public:
    bool SendRtp(const uint8_t*, size_t, const Media::Streams::PacketOptions&) override { return true; }
    bool SendRtcp(const uint8_t* p, size_t n) override
    {
        sent.emplace_back(p, p + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> sent;
};

// Turns the protected callbacks into lists, so a test sees the values and also how many calls were
// made.
class Observer final : public RtcpObserver {
public:
    std::vector<uint32_t> flows, plis;

protected:
    void onPictureLossRequest(uint32_t ssrc) override { plis.push_back(ssrc); }
    void onFlowsRequested(uint32_t q) override { flows.push_back(q); }
    void onSlotMaskChanged(uint32_t) override {}
};

} // namespace

TEST(ViERtcpObserver, BridgeRequestsFlowsAndPictureLoss)
{
    TestSupport::LogCapture log;
    Observer o;
    // RR, then VEXA subtype 2 with entries 0x13, 0x09 (not requested), 0x1C, then a PLI for 0x05000102.
    const auto compound = hex("80 c9 00 01 11 22 33 44 | 82 cc 00 03 11 22 33 44 56 45 58 41 03 13 09 1c |"
                              " 81 ce 00 02 11 22 33 44 05 00 01 02");
    o.handleRtcp(compound.data(), compound.size());
    // Bit 0x10 marks an entry as wanted. 0x13 and 0x1C carry it and 0x09 does not, so the mask has
    // bits 0 and 2 but not bit 1.
    EXPECT_EQ(o.flows, (std::vector<uint32_t>{0b101}));
    // The SSRC of the picture-loss request is read with its high byte first: 05 00 01 02 is
    // 0x05000102.
    EXPECT_EQ(o.plis, (std::vector<uint32_t>{0x05000102}));
    const auto none = hex("80 c9 00 01 11 22 33 44 | 82 cc 00 02 11 22 33 44 56 45 58 41 00 00 00 00");
    o.handleRtcp(none.data(), none.size());
    // A request with no entries is still a request: it is reported with mask 0 and so turns the
    // flows off.
    EXPECT_EQ(o.flows.back(), 0u);
    // Another name, and a PLI whose length field is 3: skipped.
    const auto skipped = hex("82 cc 00 03 11 22 33 44 41 42 43 44 01 13 00 00 | 81 ce 00 03 11 22 33 44 05 00 01 02 "
                             "00 00 00 00");
    o.handleRtcp(skipped.data(), skipped.size());
    // The counts are unchanged, so neither the foreign name nor the over-long packet reached a
    // callback.
    EXPECT_EQ(o.flows.size(), 2u);
    EXPECT_EQ(o.plis.size(), 1u);
    // While peer to peer the bridge's flow requests are not followed.
    Wire wire;
    // The second argument says whether the session is peer to peer.
    o.setTransport(&wire, true);
    o.handleRtcp(compound.data(), compound.size());
    EXPECT_EQ(o.flows.size(), 2u);
    // The second packet claims more than is left: the first is handled, then the walk stops.
    const auto truncated = hex("81 ce 00 02 11 22 33 44 05 00 01 09 | 80 c9 00 05 11 22 33 44");
    // A length field of 5 claims 24 bytes where only 8 remain. The picture-loss request in front
    // was delivered before the error was found.
    o.handleRtcp(truncated.data(), truncated.size());
    EXPECT_EQ(o.plis.back(), 0x05000109u);
    EXPECT_TRUE(log.has(Log::FLT, "RTCP packet parsing error: malformed block size"));
}

TEST(ViERtcpObserver, AnnouncesTheClientConfigAsTheBridgeReadsIt)
{
    TestSupport::LogCapture log;
    Observer o;
    Wire wire;
    ClientConfig config;
    // Bits 0 and 3 are shown. The highest bit decides the number of slots, so four are announced,
    // with 1 and 2 left empty.
    config.mask = (1u << 0) | (1u << 3);
    config.txQuality = 0;
    config.slots = {{0, 0}, {3, 1}};
    config.locks = {{3, 77}};
    o.updateClientConfig(config); // no transport or SSRC yet: nothing
    o.setTransport(&wire, false);
    o.updateClientConfig(config);
    // A transport without an SSRC is not enough either, since the packet could not name its
    // sender.
    EXPECT_TRUE(wire.sent.empty());
    // The second value is the base for the slot SSRCs: 0x2300 plus the slot number, so slot 3
    // becomes 0x2303.
    o.setSsrc(0x00012345, 0x00012345 & 0xFF00);
    o.updateClientConfig(config);
    o.updateClientConfig(config);
    ASSERT_EQ(wire.sent.size(), 2u);
    // An unchanged configuration is sent again byte for byte, with the same sequence number, but
    // logged only once. Just a changed one raises the sequence, as the 2 further down shows.
    EXPECT_EQ(wire.sent[0], wire.sent[1]);
    EXPECT_EQ(log.countContaining("Client config is updated: "), 1u);
    EXPECT_TRUE(log.has(Log::EVT, "Client config is updated: tx_quality=0, mask=0x9, num_of_slots=4, locks=[3:77] , "
                                  "slots=[0:0] [3:1] "));
    EXPECT_EQ(log.countContaining(" slot#"), 4u) << "each of the four announced slots, once";
    EXPECT_TRUE(log.has(Log::EVT, " slot#1: ssrc=0x0, sid=0, img=0"));
    EXPECT_TRUE(log.has(Log::EVT, " slot#3: ssrc=0x2303, sid=77, img=9"));
    const auto a = readAnnouncement(wire.sent[0]);
    ASSERT_TRUE(a);
    // The own SSRC goes out with its low byte first, 0x00012345 as 45 23 01 00.
    EXPECT_EQ(std::vector<uint8_t>(wire.sent[0].begin() + 4, wire.sent[0].begin() + 8), hex("45 23 01 00"));
    EXPECT_EQ(a->layers, 0x33);
    EXPECT_EQ(a->sequence, 1u);
    // The lowest digit follows the sent quality: 3 for tx_quality 0, 9 for 1 and C for 2, as the
    // three configurations of this test show.
    EXPECT_EQ(a->flowWord, 0x9C000003u); // bytes 03 00 00 9C
    ASSERT_EQ(a->slots.size(), 4u);
    // The slot's quality sits in the top four bits of the value, with the same digits as above: 3
    // for quality 0. No lock leaves the low bits at zero.
    EXPECT_EQ(a->slots[0], (std::pair<uint32_t, uint32_t>{0x2300, 3u << 28}));
    EXPECT_EQ(a->slots[1], (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(wire.sent[0].begin() + 40 + 24, wire.sent[0].begin() + 44 + 24), hex("03 23 00 00"));
    // Slot 3 has quality 1, hence the 9 on top, and is locked to 77, which fills the low bits.
    EXPECT_EQ(a->slots[3], (std::pair<uint32_t, uint32_t>{0x2303, 77u | (9u << 28)}));

    ClientConfig empty;
    empty.txQuality = 2;
    o.updateClientConfig(empty);
    // 8 bytes of receiver report and 32 of fixed part, with no slots behind them.
    ASSERT_EQ(wire.sent.back().size(), 40u);
    const auto b = readAnnouncement(wire.sent.back());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->sequence, 2u);
    EXPECT_EQ(b->flowWord, 0x0Cu);
    EXPECT_EQ(b->layers, 0x11);
    ClientConfig last;
    last.mask = 1u << 24;
    last.txQuality = 1;
    o.updateClientConfig(last);
    const auto c = readAnnouncement(wire.sent.back());
    ASSERT_TRUE(c);
    // Bit 24 alone still announces 25 slots, 24 of them empty, because a slot's place in the
    // packet is its number.
    ASSERT_EQ(c->slots.size(), 25u);
    EXPECT_EQ(c->flowWord, 0xC0000009u);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(c->slots[i].first, 0u);
    // 0x2300 plus 24, which is 0x18.
    EXPECT_EQ(c->slots[24].first, 0x2318u);
}

TEST(ViERtcpObserver, PictureLossCompound)
{
    Observer o;
    Wire wire;
    o.setTransport(&wire, true); // sent also while peer to peer
    o.setSsrc(0x00012345, 0x2300);
    o.sendPli(0x05000102);
    ASSERT_EQ(wire.sent.size(), 1u);
    // Two byte orders meet in this compound: the sender's SSRC starts with its low byte, the SSRC
    // asked about with its high byte.
    EXPECT_EQ(wire.sent[0], hex("80 c9 00 01 45 23 01 00 | 81 ce 00 02 45 23 01 00 05 00 01 02"));
}

TEST(ViESourcesQuality, HoldOffAndRequestedQualities)
{
    int64_t now = 10000000;
    // The clock is a lambda over now, in microseconds, so the hold-off is tested without waiting.
    SourcesQuality q([&] { return now; });
    q.update(1, 1, 1, 0b11, {});
    EXPECT_EQ(q.quality(0).value(), 1);
    // Slot 2 is missing from the mask 0b11; -1 means that it is not in use.
    EXPECT_EQ(q.quality(2).value(), -1);
    now += 4000000;
    q.update(1, 2, 2, 0b11, {});
    EXPECT_EQ(q.quality(1).value(), 1); // changed 4 s ago: kept
    now += 1000000;
    q.update(1, 2, 2, 0b11, {});
    EXPECT_EQ(q.quality(1).value(), 2); // after 5 s: applied
    q.update(1, 0, 0, 0b11, {{1, 0}});
    EXPECT_EQ(q.quality(1).value(), 0); // from the requested map: at once
    // Slot 0 was asked to go to 0 as well, but it changed to 2 at this very moment and is held
    // there. Slot 1 escaped the hold-off only through the requested map.
    EXPECT_EQ(q.activeSlots(), (std::map<uint32_t, int32_t>{{0, 2}, {1, 0}}));
    // Layout 0: 720p is not used for ordinary tiles, slot 0 takes the primary quality.
    q.update(0, 0, 0, 0b11, {});
    EXPECT_EQ(q.quality(0).value(), 0);
    // Slot 1 was asked for quality 0 and gets 1. The clock has not moved since the last changes,
    // so neither slot waited for the hold-off here.
    EXPECT_EQ(q.quality(1).value(), 1);
    const auto outside = q.quality(25);
    // An index out of range is an error with a message, as opposed to the -1 of a valid but unused
    // slot.
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.message(), "Source type(25) is out of range");
}

TEST(ViEVp8PayloadDescriptor, KeyFramesAndShortContinuations)
{
    // 0x10 marks the start of a partition, and an even first byte of the frame tag (0x50) means a
    // key frame. After the start code 9d 01 2a come the sizes with their low byte first: 80 02 is
    // 640 and e0 01 is 480.
    const auto key = hex("10 | 50 01 00 | 9d 01 2a | 80 02 e0 01 | 00");
    const auto d = Vp8PayloadDescriptor::create(key.data(), key.size());
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(d->isKeyFrame());
    EXPECT_EQ(d->width(), 640u);
    EXPECT_EQ(d->height(), 480u);
    // A one-byte continuation is kept and is no key frame, whatever its first byte.
    const auto cont = hex("00 | 00");
    EXPECT_FALSE(Vp8PayloadDescriptor::create(cont.data(), cont.size())->isKeyFrame());
    // A continuation whose bytes happen to look like a key-frame header is not one either.
    const auto lookalike = hex("00 | 50 01 00 9d 01 2a 80 02 e0 01");
    // The descriptor byte decides: with 00 the start bit is clear, so the bytes behind it are not
    // taken for a frame header.
    EXPECT_FALSE(Vp8PayloadDescriptor::create(lookalike.data(), lookalike.size())->isKeyFrame());
    // A frame start with P = 1 is a delta frame.
    const auto delta = hex("10 | 51 01 00 9d 01 2a 80 02 e0 01");
    // 0x51 differs from 0x50 only in its lowest bit, which is P.
    EXPECT_FALSE(Vp8PayloadDescriptor::create(delta.data(), delta.size())->isKeyFrame());
    // The first packet of a key frame needs a byte past the picture size.
    const auto cut = hex("10 | 50 01 00 | 9d 01 2a | 80 02 e0 01");
    const auto refused = Vp8PayloadDescriptor::create(cut.data(), cut.size());
    ASSERT_FALSE(refused.ok());
    EXPECT_STREQ(toString(refused.error()), "Malformed VP8 packet");
    // The top bit of 0x80 announces an extension byte, and the payload ends before it.
    const auto x = hex("80");
    const auto bad = Vp8PayloadDescriptor::create(x.data(), x.size());
    ASSERT_FALSE(bad.ok());
    EXPECT_STREQ(toString(bad.error()), "Malformed VP8 packet");
    // The pointer is valid and only the size is 0. An empty payload has a message of its own,
    // apart from the malformed ones.
    const auto empty = Vp8PayloadDescriptor::create(key.data(), 0);
    ASSERT_FALSE(empty.ok());
    EXPECT_STREQ(toString(empty.error()), "Malformed payload size: empty");
}

TEST(ViERtcpPacket, ParsesHeadersAndNamesWhatItRefuses)
{
    // 0x82 is version 2 with count 2, and length 2 means three words, 12 bytes. The trailing ff
    // lies beyond them.
    const auto app = hex("82 cc 00 02 11 22 33 44 56 45 58 41 | ff");
    const auto packet = RtcpPacket::parse(app.data(), app.size());
    ASSERT_TRUE(packet.ok());
    EXPECT_EQ(packet->count, 2);
    EXPECT_EQ(packet->type, RtcpPacket::kApp);
    EXPECT_EQ(packet->length, 2);
    // parse reads the SSRC with its high byte first, whereas the write test below expects the low
    // byte first.
    EXPECT_EQ(packet->ssrc, 0x11223344u);
    EXPECT_EQ(packet->payloadSize, 4u); // the byte after the packet is not its own
    EXPECT_EQ(packet->size(), 12u);
    const auto rr = hex("80 c9 00 01 11 22 33 44");
    EXPECT_EQ(RtcpPacket::parse(rr.data(), rr.size())->payloadSize, 0u);
    const struct {
        const char* bytes;
        const char* message;
    } refused[] = {
        {"80 c9 00 01 11 22 33", "malformed header size"},
        {"40 c9 00 01 11 22 33 44", "unsupported version(1)"},
        {"c0 c9 00 01 11 22 33 44", "unsupported version(3)"},
        {"80 cc 00 02 11 22 33 44 56 45 58", "malformed block size"},
    };
    // The refused inputs are 7 bytes where a header needs 8, the version bits 1 and 3 instead of
    // 2, and a length field that claims 12 bytes with 11 present.
    for (const auto& c : refused) {
        const auto bytes = hex(c.bytes);
        const auto r = RtcpPacket::parse(bytes.data(), bytes.size());
        ASSERT_FALSE(r.ok()) << c.bytes;
        EXPECT_EQ(r.message(), c.message) << c.bytes;
    }
}

TEST(ViERtcpPacket, WritesPaddedPacketsWithTheirLengthAndRefusesWhatDoesNotFit)
{
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    RtcpPacket report;
    report.type = RtcpPacket::kReceiverReport;
    report.ssrc = 0x00012345;
    RtcpPacket app;
    app.count = 1;
    app.type = RtcpPacket::kApp;
    app.payload = five;
    app.payloadSize = sizeof five;
    // A sub-packet is written right behind its parent, so one call to write produces the whole
    // compound.
    report.subPackets.push_back(app);
    std::vector<uint8_t> out;
    ASSERT_TRUE(report.write(out, RtcpObserver::kBufferSize).ok());
    // 13 bytes padded to 16: padding bit, the count of padding bytes last, length 3.
    EXPECT_EQ(out, hex("80 c9 00 01 45 23 01 00 | a1 cc 00 03 00 00 00 00 01 02 03 04 05 00 00 03"));

    std::vector<uint8_t> big(RtcpObserver::kBufferSize);
    RtcpPacket tooBig;
    tooBig.type = RtcpPacket::kApp;
    tooBig.payload = big.data();
    tooBig.payloadSize = big.size();
    const auto refused = tooBig.write(out, RtcpObserver::kBufferSize);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), Error::RtcpNoSpace);
    // 8 header bytes plus 1400 of payload make the 1408. The 24 used are the compound written
    // above, because write appends to the buffer it is given.
    EXPECT_EQ(refused.message(), "No space for RTCP entry (requested: 1408 bytes, have: 1400, used: 24)");
    EXPECT_EQ(out.size(), 24u); // left as it was
}
