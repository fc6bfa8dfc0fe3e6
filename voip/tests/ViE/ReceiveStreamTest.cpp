/*
 * Runs a receive stream against a real sending call in one process and checks loss recovery,
 * bitrate reports, restarts, decoder choice, placeholders, the codec override and a failed start.
 * The fixture joins two calls with two pipes: one carries the sender's packets to the receiver,
 * the other carries the receive stream's RTCP back. Packets wait in the pipes until a frame is
 * sent, which advances the shared clock, feeds the encoder and pumps both directions until they
 * are quiet. The remote SSRC given to the stream has to equal the one the sender is configured
 * with, or nothing would arrive. The counter drawn into a picture tells which frame came out at
 * the far end.
 */
#include "../Common/ServiceAside.h"
#include "ViE/Engine.h"
#include "ViE/ReceiveStream.h"
#include "ViE/RenderFrameRegistry.h"

#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/Call.h"
#include "Media/Video/RtcpFeedback.h"
#include "Media/Video/TestPattern.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "../../../media/tests/SimClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

using namespace qv::ViE;
using Media::Streams::Call;
using Media::Streams::MediaType;

namespace {

using MediaTest::SimClock;

// One direction between the sender's and the receiver's calls: RTP waits until pumped, and the
// first sending of chosen sequence numbers is lost.
class Pipe final : public Media::Streams::Transport {
public:
    bool SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions&) override
    {
        Media::RTP::RtpPacket p;
        EXPECT_EQ(Media::RTP::RtpPacket::parse(packet, length, p), Media::RTP::ParseError::None);
        // Recorded before the loss check, so a dropped packet counts too and a test can pick its
        // losses relative to the number that passed last.
        last = p.sequenceNumber;
        // erase returns how many entries it removed, so a listed number is dropped once and the
        // resent packet with the same number gets through. Returning true keeps the loss hidden
        // from the sender; only a request from the receiver can bring the packet back.
        if (lose.erase(p.sequenceNumber)) return true;
        queue.emplace_back(packet, packet + length);
        return true;
    }
    bool SendRtcp(const uint8_t* packet, size_t length) override
    {
        // This copy stays for the test to parse after the run, while the queued one is used up by
        // pump.
        rtcp.emplace_back(packet, packet + length);
        queue.emplace_back(packet, packet + length);
        return true;
    }
    // Delivers what was waiting when it was called and tells whether there was anything, which is
    // how sendFrame notices that a direction has gone quiet.
    bool pump()
    {
        if (queue.empty()) return false;
        // The queue is taken out before the delivery. A packet queued while the loop runs waits
        // for the next pump; appending to the deque being walked would invalidate its iterators.
        auto q = std::move(queue);
        // A moved-from deque holds an unspecified state, so it is emptied explicitly before it
        // takes new packets.
        queue.clear();
        for (auto& b : q) to->Receiver()->DeliverPacket(MediaType::VIDEO, b.data(), b.size(), -1);
        return true;
    }
    // Borrowed: SetUp points it at a call the fixture owns, before the first pump.
    Call* to = nullptr;
    std::set<uint16_t> lose;
    uint16_t last = 0;
    std::deque<std::vector<uint8_t>> queue;
    std::vector<std::vector<uint8_t>> rtcp;
};

// Counts registrations and unregistrations so a test can check that they pair up. The frame-ready
// notice is ignored, because these tests lock frames on their own account.
class NoHost final : public RenderStreamHost {
public:
    void registerStream(RenderStream*) override { ++registered; }
    void unregisterStream(RenderStream*) override { ++unregistered; }
    void setFrameReady() override {}
    int registered = 0, unregistered = 0;
};

// kOwn goes to the stream's constructor as it is, while parameters passes it with its bytes
// reversed as the local SSRC: 0x00123456 becomes 0x56341200. The REMB check expects the reversed
// form.
constexpr uint32_t kRemote = 0x03560000, kOwn = 0x0123456;

class ReceiveStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Call::Config config;
        config.clock = &clock;
        sender = Call::Create(config);
        receiver = Call::Create(config);
        // The pipes cross over: what the sender emits is delivered to the receiver, and the
        // receive stream's RTCP is delivered to the sender.
        forward.to = receiver.get();
        back.to = sender.get();
    }
    std::shared_ptr<ReceiveStream> make(bool bss = false)
    {
        // The bss mark is the top bit of the owner word. 0x00654321 is owner 6636321, and
        // 0x80654321 is the same owner with bss set, as the log lines expected below print it.
        const StreamSource s = StreamSource::fromCsrc(kRemote, {0x654321u | (bss ? 0x80000000u : 0)}).value();
        return std::make_shared<ReceiveStream>(4, &host, s, kOwn, &pool);
    }
    // A complete set for a plain conference start; tests change single fields of the copy they
    // get, so a different outcome can be put down to that field.
    ReceiveStream::Parameters parameters()
    {
        ReceiveStream::Parameters p;
        p.sourceType = 3;
        p.call = receiver.get();
        p.rtcpTransport = &back;
        p.localSsrc = __builtin_bswap32(kOwn);
        p.remoteSsrc = kRemote;
        return p;
    }
    void startSending(Media::Video::VideoCodecType codec = Media::Video::VideoCodecType::kVP8, int pt = 120)
    {
        Media::Video::VideoSendStream::Config config;
        // The SSRC and CSRC repeat what parameters and make hand to the receive stream, which is
        // how the two ends find each other.
        config.rtp.ssrcs = {kRemote};
        config.rtp.payload_type = pt;
        config.rtp.csrcs = {0x654321};
        config.codec = codec;
        config.send_transport = &forward;
        Media::Video::VideoSendStream::EncoderConfig encoder;
        encoder.streams.push_back({320, 180, 30, 300000, true});
        send = sender->CreateVideoSendStream(config, encoder);
        send->Start();
    }
    void sendFrame(uint32_t n)
    {
        clock.now += 33;
        Media::Video::VideoFrame frame;
        frame.buffer = Media::Video::TestPattern::Draw(320, 180, n);
        // Each step of the counter is 33333 microseconds of capture time, about 30 frames a
        // second, in step with the 33 added to the clock above.
        frame.timestamp_us = int64_t(n) * 33333;
        send->OnFrame(frame);
        // The single bar pumps both pipes in each round; a double bar would skip the way back
        // whenever the way forward had something. Repeating lets a request for a lost packet and
        // its answer cross within one frame, and 20 rounds bound the exchange.
        for (int i = 0; i < 20 && (forward.pump() | back.pump()); ++i) {}
    }

    // The order of these members matters. They are destroyed in reverse, so both calls go before
    // the pipes they send into and the clock they read.
    SimClock clock;
    Pipe forward, back;
    std::unique_ptr<Call> sender, receiver;
    // Handed out by the sender's call and not deleted here; null until startSending has run.
    Media::Video::VideoSendStream* send = nullptr;
    NoHost host;
    RenderFrameRegistry pool;
    TestSupport::LogCapture log;
};

} // namespace

TEST_F(ReceiveStreamTest, LostPacketsAreAskedForAgainAndTheBitrateIsReportedByRemb)
{
    auto stream = make();
    EXPECT_TRUE(stream->start(parameters()).ok());
    startSending();
    for (uint32_t n = 1; n <= 10; ++n) sendFrame(n);
    // Three packets of the next frames are lost once (the sequence numbers start anywhere).
    forward.lose = {uint16_t(forward.last + 3), uint16_t(forward.last + 4), uint16_t(forward.last + 12)};
    // The numbers above are cast to 16 bits because sequence numbers wrap: with the last one at
    // 65534 the losses are 1, 2 and 10. Two are adjacent and one stands alone.
    for (uint32_t n = 11; n <= 70; ++n) sendFrame(n);
    StreamStats entry;
    stream->stats(entry);
    EXPECT_EQ(entry.ssrc, kRemote);
    // One request can name several packets, so a single one is the least that is certain, while
    // the distinct numbers asked for must cover the three losses.
    EXPECT_GE(entry.nacks, 1u);
    EXPECT_GE(entry.uniqueNacks, 3u);
    EXPECT_EQ(entry.retransmittedPackets, 3u); // each loss came back once
    EXPECT_GT(entry.retransmittedBytes, 0u);
    // A packet that arrives on its second sending no longer counts as lost.
    EXPECT_EQ(entry.packetsLost, 0u);
    EXPECT_GT(entry.bytes, 0u);
    EXPECT_EQ(entry.width, 320u);
    EXPECT_EQ(entry.height, 180u);
    EXPECT_GE(entry.keyFrames, 1u);
    EXPECT_GT(entry.deltaFrames, 0u);
    EXPECT_GT(entry.bitrateBps, 0u);
    // The receiver's reports carry REMB for the remote SSRC, sent from the own session's SSRC.
    size_t rembs = 0;
    uint64_t last = 0;
    for (const auto& c : back.rtcp) {
        Media::Video::RtcpFeedback fb;
        ASSERT_EQ(Media::Video::RtcpFeedback::parse(c.data(), c.size(), fb), Media::RTP::ParseError::None);
        for (const auto& r : fb.rembs) {
            ++rembs;
            EXPECT_EQ(r.senderSsrc, __builtin_bswap32(kOwn));
            EXPECT_EQ(r.ssrcs, (std::vector<uint32_t>{kRemote}));
            // Overwritten by each report, so the check below judges the estimate at the end of the
            // run and not an early one.
            last = r.bitrateBps;
        }
    }
    EXPECT_GE(rembs, 1u);
    EXPECT_GT(last, 50000u);
    // The pictures reached the render stream.
    auto frame = stream->lockFrame();
    ASSERT_TRUE(frame);
    // 70 is the counter of the last frame sent, so the losses did not hold up the decoding. An
    // unreadable picture yields 0 and fails.
    EXPECT_EQ(Media::Video::TestPattern::ReadCounter(*frame->picture()).value_or(0), 70);
    stream->unlockFrame(frame);
    stream->stop();
}

TEST_F(ReceiveStreamTest, StartingAStartedStreamDestroysTheOldMediaStreamFirst)
{
    auto stream = make();
    EXPECT_TRUE(stream->start(parameters()).ok());
    auto* first = stream->mediaStream();
    ASSERT_TRUE(first);
    EXPECT_TRUE(stream->start(parameters()).ok());
    // Only presence is checked. The new media stream may lie at the freed address of the first, so
    // comparing the two pointers would prove nothing.
    EXPECT_NE(stream->mediaStream(), nullptr);
    EXPECT_EQ(log.countContaining(" Stopping receive stream((type=3, ssrc=0x3560000, owner=6636321, bss=0)) for "
                                  "channel(id=4) ..."),
              1u);
    // Two starts register twice, and the second start takes back the first registration by itself,
    // without a call to stop.
    EXPECT_EQ(host.registered, 2);
    EXPECT_EQ(host.unregistered, 1);
    stream->stop();
    stream->stop(); // once only
    // One line from the restart and one from the first stop; the repeated stop finds nothing
    // running and adds none.
    EXPECT_EQ(log.countContaining(" Stopping receive stream("), 2u);
    EXPECT_EQ(stream->mediaStream(), nullptr);
}

TEST_F(ReceiveStreamTest, TheMediaStreamDecodesWithTheVideoEnginesDecoders)
{
    {
        // This stream lives in a scope of its own, so it is gone before an engine exists and
        // cannot pick up that engine's factory.
        auto stream = make();
        ASSERT_TRUE(stream->start(parameters()).ok());
        EXPECT_EQ(stream->mediaStream()->GetConfig().decoder_factory, nullptr) << "no engine: the built-in ones";
        stream->stop();
    }
    voiptest::ServiceAside aside; // a video engine of its own
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    qv::ViE::Engine::startup({});
    ASSERT_TRUE(qv::ViE::Engine::instance()->ready());
    ASSERT_NE(qv::ViE::Engine::instance()->videoDecoderFactory(), nullptr);
    auto stream = make();
    ASSERT_TRUE(stream->start(parameters()).ok());
    EXPECT_EQ(stream->mediaStream()->GetConfig().decoder_factory, qv::ViE::Engine::instance()->videoDecoderFactory());
    stream->stop();
    // Comes after the stream has stopped, because its configuration points at a factory obtained
    // from the engine.
    qv::ViE::Engine::shutdown();
}

TEST_F(ReceiveStreamTest, APlaceholderShowsBlackWithoutAMediaStream)
{
    auto stream = make(true);
    auto p = parameters();
    // The parameters still name a call, so the missing media stream follows from this flag alone.
    p.placeholder = true;
    EXPECT_TRUE(stream->start(p).ok());
    EXPECT_EQ(stream->mediaStream(), nullptr);
    // A frame can be locked right after the start, although no packet was sent: the start itself
    // supplies the black picture.
    auto frame = stream->lockFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 640u);
    EXPECT_EQ(frame->height(), 480u);
    EXPECT_TRUE(frame->bss());
    StreamStats entry;
    stream->stats(entry);
    EXPECT_EQ(entry.ssrc, 0u); // a placeholder fills nothing
    stream->unlockFrame(frame);
    stream->stop();
    EXPECT_TRUE(log.has(Log::INF, " Starting receive stream for channel(id=4) from (type=3, ssrc=0x3560000, "
                                  "owner=6636321, bss=1)..."));
    EXPECT_TRUE(log.has(Log::INF, " Receive stream for channel(id=4) has been started"));
}

TEST_F(ReceiveStreamTest, ThePeerToPeerCodecOverrideOnlyCountsWithPeerToPeer)
{
    // Set for both cases, so p2p is the only difference between them: without it the stream stays
    // at VP8 although the variable names VP9.
    TestSupport::ScopedEnv codec{"ZN_P2P_CODEC", "VP9_VGA"};
    const struct {
        bool p2p;
        uint32_t codec;
    } cases[] = {{false, CODEC_VP8}, {true, CODEC_VP9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p2p);
        auto stream = make();
        auto p = parameters();
        p.p2p = c.p2p;
        EXPECT_TRUE(stream->start(p).ok());
        EXPECT_EQ(stream->codec(), c.codec);
        ASSERT_TRUE(stream->mediaStream());
        // The payload type has to follow the codec, 120 for VP8 and 121 for VP9, or the decoder
        // would be chosen for the wrong packets.
        EXPECT_EQ(stream->mediaStream()->GetConfig().rtp.payload_type, c.codec == CODEC_VP9 ? 121 : 120);
        stream->stop();
    }
}

TEST_F(ReceiveStreamTest, PeerToPeerH264IsReceivedAsH264)
{
    TestSupport::ScopedEnv codec{"ZN_P2P_CODEC", "H264_HD"};
    // Whether H.264 exists depends on how the media library was built, so its absence skips the
    // test and does not fail it.
    if (!Media::Video::videoCodecAvailable(Media::Video::VideoCodecType::kH264)) GTEST_SKIP() << "built without H.264";
    auto stream = make();
    auto p = parameters();
    p.p2p = true;
    EXPECT_TRUE(stream->start(p).ok());
    EXPECT_EQ(stream->codec(), uint32_t(CODEC_H264));
    ASSERT_TRUE(stream->mediaStream());
    EXPECT_EQ(stream->mediaStream()->GetConfig().rtp.payload_type, 122);
    EXPECT_EQ(stream->mediaStream()->GetConfig().codec, Media::Video::VideoCodecType::kH264);
    stream->stop();
}

TEST_F(ReceiveStreamTest, AFailedStartLeavesTheStreamStoppedAndSaysWhy)
{
    auto stream = make();
    auto p = parameters();
    // The call is the one thing taken away; the other parameters are those that start successfully
    // elsewhere.
    p.call = nullptr;
    const auto started = stream->start(p);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error(), qv::ViE::Error::NoReceiveStream);
    EXPECT_FALSE(stream->started());
    // The test has not called stop, so this unregistration comes from the failed start cleaning up
    // after itself.
    EXPECT_EQ(host.unregistered, 1);
}
