/*
 * Runs a sending and a receiving call in one process, joined by two in-memory pipes and one
 * simulated clock, with three simulcast layers going from encoder to renderer. A test starts the
 * streams and calls sendFrame, which moves the clock, hands a numbered picture to the send stream
 * and pumps both pipes until nothing is delivered or a limit is reached, so that feedback and
 * resends can settle before it returns. Each picture is kept under its RTP timestamp, by which the
 * renderers find the source to compare with. Derived fixtures change only the loss, the reordering
 * and the codec.
 */
#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/Call.h"
#include "Media/Video/H264Payload.h"
#include "Media/Video/RtcpFeedback.h"
#include "Media/Video/TestPattern.h"
#include "Media/Video/Vp8Descriptor.h"
#include "SimClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>

using namespace Media::Video;
using Media::RTP::RtpPacket;
using Media::Streams::Call;
using Media::Streams::MediaType;
using Media::Streams::PacketOptions;
using Media::Streams::Transport;

namespace {

using MediaTest::SimClock;

// One direction between two calls in one process: packets wait until pumped; RTP may be dropped
// or held back behind the next packet.
class Pipe final : public Transport {
public:
    // The seed is fixed, so a run repeats the same drops and swaps with the same standard library.
    Pipe(double dropShare, double reorderShare, uint32_t seed)
        : m_drop(dropShare), m_reorder(reorderShare), m_random(seed)
    {}
    // Must come before the first pump with anything queued, which calls through this pointer.
    void connect(Call* to) { m_to = to; }

    bool SendRtp(const uint8_t* packet, size_t length, const PacketOptions&) override
    {
        RtpPacket p;
        EXPECT_EQ(RtpPacket::parse(packet, length, p), Media::RTP::ParseError::None);
        // A number already seen under this SSRC is a resend. This holds while a layer sends no
        // more than 65536 different packets, since later numbers would repeat.
        const bool again = !seen[p.ssrc].insert(p.sequenceNumber).second;
        // Kept before the roll below, so sent also lists the packets that get dropped.
        if (!again) sent.push_back(p);
        std::vector<uint8_t> bytes(packet, packet + length);
        // One roll decides both: with shares of 0.03 and 0.03, below 0.03 drops the packet, 0.03
        // to 0.06 holds it back and the rest goes through.
        const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
        if (roll < m_drop) {
            if (!again) ++droppedOriginals;
            // The sender is told of success, as a network gives no word of a loss.
            return true;
        }
        // At most one packet is held. When the roll says hold and one is held already, this packet
        // goes through and frees the other.
        if (roll < m_drop + m_reorder && !m_held) {
            m_held = std::move(bytes);
            return true;
        }
        m_queue.push_back(std::move(bytes));
        // If 10 is held and 11 passes, the queue gets 11, 10. A dropped packet frees nothing, so
        // the held one waits for the next that passes.
        if (m_held) {
            m_queue.push_back(std::move(*m_held));
            m_held.reset();
        }
        return true;
    }
    bool SendRtcp(const uint8_t* packet, size_t length) override
    {
        // RTCP is neither dropped nor reordered, so a NACK or PLI arrives with the next pump.
        rtcp.emplace_back(packet, packet + length);
        m_queue.emplace_back(packet, packet + length);
        return true;
    }
    // Delivers what waits; true when anything was delivered.
    bool pump()
    {
        if (m_queue.empty()) return false;
        // The queue is taken whole first: what is sent into this pipe during delivery waits for
        // the next pump and can't upset the loop.
        auto queue = std::move(m_queue);
        m_queue.clear();
        for (auto& bytes : queue) m_to->Receiver()->DeliverPacket(MediaType::VIDEO, bytes.data(), bytes.size(), -1);
        return true;
    }

    std::vector<RtpPacket> sent; // first sendings only
    std::vector<std::vector<uint8_t>> rtcp;
    std::map<uint32_t, std::set<uint16_t>> seen;
    int droppedOriginals = 0;

private:
    double m_drop, m_reorder;
    std::mt19937 m_random;
    Call* m_to = nullptr;
    std::deque<std::vector<uint8_t>> m_queue;
    std::optional<std::vector<uint8_t>> m_held;
};

// Decoded frames of one layer, each compared with the source frame of its timestamp.
class Renderer final : public VideoSinkInterface {
public:
    explicit Renderer(const std::map<uint32_t, I420Buffer::Ptr>& sources) : m_sources(sources) {}
    void OnFrame(const VideoFrame& frame) override
    {
        ++frames;
        if (frame.buffer->lent()) ++lent;
        width = frame.width();
        height = frame.height();
        auto it = m_sources.find(frame.rtp_timestamp);
        if (it == m_sources.end()) {
            ++unknown;
            return;
        }
        // The decoded frame's size decides the scale, so the one full-size source serves all three
        // layers.
        const I420Buffer::Ptr source = it->second->Scaled(width, height);
        minPsnr = std::min(minPsnr, psnr(*source, *frame.buffer));
        // An unreadable counter becomes 65535, which the checks on the sequence of counters then
        // catch.
        counters.push_back(TestPattern::ReadCounter(*frame.buffer).value_or(0xffff));
    }
    bool ReadsOnlyInOnFrame() const override { return readsOnlyInOnFrame; }
    int frames = 0, unknown = 0, width = 0, height = 0, lent = 0;
    bool readsOnlyInOnFrame = false;
    double minPsnr = 99.0;
    std::vector<uint16_t> counters;

private:
    // Refers to the fixture's map, which is still empty when the renderer is made and fills as
    // frames are sent.
    const std::map<uint32_t, I420Buffer::Ptr>& m_sources;
};

// Index i means the same layer in these three tables, in the send stream's layers and in the
// receivers, from smallest to largest.
constexpr uint32_t kSsrcs[3] = {0x1000, 0x2000, 0x3000};
constexpr int kSizes[3][2] = {{320, 180}, {640, 360}, {1280, 720}};
constexpr int kRates[3] = {200000, 600000, 1800000};

class VideoLoopback : public ::testing::Test {
protected:
    explicit VideoLoopback(double drop = 0.03, double reorder = 0.03, VideoCodecType codec = VideoCodecType::kVP8)
        : rtp(drop, reorder, 7), back(0, 0, 8), m_codec(codec)
    {}

    void SetUp() override
    {
        Call::Config config;
        config.clock = &clock;
        sender = Call::Create(config);
        receiver = Call::Create(config);
        rtp.connect(receiver.get());
        back.connect(sender.get());
        send.rtp.ssrcs.assign(std::begin(kSsrcs), std::end(kSsrcs));
        send.send_transport = &rtp;
        send.codec = m_codec;
        // Pushed in the order of the SSRCs above, so layer i goes out under kSsrcs[i].
        for (int i = 0; i < 3; ++i) encoder.streams.push_back({kSizes[i][0], kSizes[i][1], 30, kRates[i], true});
        stream = sender->CreateVideoSendStream(send, encoder);
        for (int i = 0; i < 3; ++i) {
            renderers.push_back(std::make_unique<Renderer>(sources));
            VideoReceiveStream::Config r;
            r.rtp.remote_ssrc = kSsrcs[i];
            // 0x9001 is thus the middle layer's receiver, the requester that the hand-written FIR
            // and PLI name.
            r.rtp.local_ssrc = 0x9000 + uint32_t(i);
            r.rtcp_send_transport = &back;
            r.renderer = renderers.back().get();
            r.codec = m_codec;
            receives.push_back(receiver->CreateVideoReceiveStream(r));
        }
    }

    // Sends frame n of the pattern at 30 frames a second and delivers until both ways are quiet.
    void sendFrame(uint32_t n)
    {
        clock.now += 33;
        VideoFrame frame;
        frame.buffer = TestPattern::Draw(1280, 720, n);
        frame.timestamp_us = int64_t(n) * 1000000 / 30;
        // Has to equal the RTP timestamp the sender gives the frame, so it is rounded to the
        // nearest tick: frame 1 is at 33333 us, and 33333 * 90 + 500 = 3000470 gives 3000. Without
        // the 500 it would be 2999 and the renderer would find no source. Stored before pumping,
        // which is when the frame gets shown.
        sources[uint32_t((frame.timestamp_us * 90 + 500) / 1000)] = frame.buffer;
        stream->OnFrame(frame);
        // The single | makes both pipes pump on each pass, where || would skip the feedback
        // whenever RTP was delivered. Twenty passes are the limit should the two sides keep
        // answering each other.
        for (int i = 0; i < 20 && (rtp.pump() | back.pump()); ++i) {}
    }

    // The first packet of the next frame each layer sends, by SSRC: a key frame?
    std::map<uint32_t, bool> keyFramesOfNextFrame(uint32_t n)
    {
        // sent holds first sendings only, so from here on a resend can't pass for the next frame.
        const size_t before = rtp.sent.size();
        sendFrame(n);
        std::map<uint32_t, bool> key;
        for (size_t i = before; i < rtp.sent.size(); ++i) {
            const auto& payload = rtp.sent[i].payload;
            if (key.count(rtp.sent[i].ssrc)) continue; // the frame's first packet tells
            if (m_codec == VideoCodecType::kH264) {
                H264Payload p;
                if (parseH264Payload(payload.data(), payload.size(), p) && p.frameStart)
                    key[rtp.sent[i].ssrc] = p.keyFrame;
                continue;
            }
            Vp8Payload p;
            if (parseVp8Payload(payload.data(), payload.size(), p) && p.frameStart) key[rtp.sent[i].ssrc] = p.keyFrame;
        }
        // A layer that sent no frame start has no entry, which is how a test sees a layer that is
        // off.
        return key;
    }

    // 90 frames through the lossy, reordering pipe: every layer decodes them all at its size.
    void decodeThroughLossAndReordering()
    {
        stream->Start();
        for (auto* r : receives) r->Start();
        constexpr uint32_t kFrames = 90;
        for (uint32_t n = 0; n < kFrames; ++n) sendFrame(n);
        ASSERT_GE(rtp.droppedOriginals, 5) << rtp.sent.size();

        const auto sendStats = stream->GetStats();
        uint64_t retransmitted = 0;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Renderer& r = *renderers[size_t(i)];
            EXPECT_EQ(r.width, kSizes[i][0]);
            EXPECT_EQ(r.height, kSizes[i][1]);
            const auto recv = receives[size_t(i)]->GetStats();
            // Every frame decoded but possibly the last two (a loss in the last is revealed by no later
            // packet; one in the last but one maybe by fewer packets than the reordering allowance
            // waits for), and shown but for the few repaired well past their time.
            EXPECT_GE(recv.frames_decoded, kFrames - 2);
            EXPECT_LE(recv.frames_late, 2u);
            EXPECT_EQ(uint32_t(r.frames), recv.frames_rendered);
            EXPECT_EQ(recv.frames_rendered + recv.frames_late, recv.frames_decoded);
            EXPECT_EQ(r.unknown, 0);
            EXPECT_GE(r.minPsnr, 30.0);
            // The counter read back rises by one a frame, past the frames not shown.
            int skipped = 0;
            for (size_t f = 1; f < r.counters.size(); ++f) {
                EXPECT_GT(r.counters[f], r.counters[f - 1]);
                // Counters 4 and then 7 mean two frames not shown, 7 - 4 - 1.
                skipped += r.counters[f] - r.counters[f - 1] - 1;
            }
            EXPECT_EQ(skipped, int(recv.frames_late));
            EXPECT_GT(recv.nack_packets_sent, 0u);
            EXPECT_EQ(recv.decode_errors, 0u);
            const auto& sub = sendStats.substreams[size_t(i)];
            EXPECT_EQ(sub.ssrc, kSsrcs[i]);
            EXPECT_EQ(sub.frames_encoded, kFrames);
            // The two counts can be equal because the feedback pipe loses nothing and is pumped
            // after each frame.
            EXPECT_EQ(sub.nacked_sequences, recv.nacked_sequences);
            EXPECT_GT(sub.reports_received, 0u);
            retransmitted += sub.retransmitted_packets;
        }
        // Each lost packet was asked for and sent again (a resend may be lost too and is asked again).
        EXPECT_GE(retransmitted, uint64_t(rtp.droppedOriginals) - 3);
    }

    // FIR numbers from one requester for the middle layer: a new number makes its next frame a key
    // frame, a repeated one does not.
    void firMakesAKeyFrameOncePerRequestNumber()
    {
        stream->Start();
        for (auto* r : receives) r->Start();
        for (uint32_t n = 0; n < 3; ++n) sendFrame(n);
        const auto fir = [this](uint8_t number) {
            std::vector<uint8_t> bytes;
            RtcpFeedback::writeFir(bytes, 0x9001, kSsrcs[1], number);
            // Goes straight into the sender's call and not through back, so it has arrived before
            // the next frame is sent.
            sender->Receiver()->DeliverPacket(MediaType::VIDEO, bytes.data(), bytes.size(), -1);
        };
        const std::map<uint32_t, bool> none{{0x1000, false}, {0x2000, false}, {0x3000, false}};
        const std::map<uint32_t, bool> middle{{0x1000, false}, {0x2000, true}, {0x3000, false}};
        fir(1);
        EXPECT_EQ(keyFramesOfNextFrame(3), middle);
        fir(1); // the same request again
        EXPECT_EQ(keyFramesOfNextFrame(4), none);
        fir(2);
        EXPECT_EQ(keyFramesOfNextFrame(5), middle);
        // Three were delivered, but the repeat of number 1 isn't counted.
        EXPECT_EQ(stream->GetStats().substreams[1].fir_received, 2u);
    }

    // The clock and the pipes stand before the calls, so they outlive the calls that point to
    // them.
    SimClock clock;
    Pipe rtp, back;
    VideoSendStream::Config send;
    VideoSendStream::EncoderConfig encoder;
    std::unique_ptr<Call> sender, receiver;
    // Made and destroyed by the sender call; the fixture only points to it.
    VideoSendStream* stream = nullptr;
    std::vector<VideoReceiveStream*> receives;
    std::map<uint32_t, I420Buffer::Ptr> sources;
    std::vector<std::unique_ptr<Renderer>> renderers;

private:
    VideoCodecType m_codec;
};

class CleanLoopback : public VideoLoopback {
protected:
    // The roll is never below zero, so with both shares 0 each packet passes in order.
    CleanLoopback() : VideoLoopback(0, 0) {}
};

class H264Loopback : public VideoLoopback {
protected:
    H264Loopback() : VideoLoopback(0.03, 0.03, VideoCodecType::kH264) {}
};

class H264CleanLoopback : public VideoLoopback {
protected:
    H264CleanLoopback() : VideoLoopback(0, 0, VideoCodecType::kH264) {}
};

} // namespace

TEST_F(VideoLoopback, ThreeLayersDecodeThroughLossAndReordering)
{
    decodeThroughLossAndReordering();
}

#ifdef TK_MEDIA_H264
TEST_F(H264Loopback, ThreeLayersDecodeThroughLossAndReordering)
{
    decodeThroughLossAndReordering();
}
#endif

TEST_F(CleanLoopback, ARendererThatReadsOnlyInOnFrameIsLentTheDecodersPicture)
{
    // Layers 0 and 2 declare it and layer 1 does not, so one run shows both ways.
    renderers[0]->readsOnlyInOnFrame = true;
    renderers[2]->readsOnlyInOnFrame = true;
    stream->Start();
    for (auto* r : receives) r->Start();
    for (uint32_t n = 0; n < 10; ++n) sendFrame(n);
    for (int i = 0; i < 3; ++i) {
        const Renderer& r = *renderers[size_t(i)];
        ASSERT_EQ(r.frames, 10) << i;
        EXPECT_EQ(r.lent, r.readsOnlyInOnFrame ? 10 : 0) << i;
        EXPECT_GT(r.minPsnr, 30.0) << i;
        EXPECT_EQ(r.counters, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << i;
    }
}

TEST_F(CleanLoopback, PliMakesTheNextFrameOfItsLayerAKeyFrame)
{
    stream->Start();
    for (auto* r : receives) r->Start();
    for (uint32_t n = 0; n < 5; ++n) sendFrame(n);
    EXPECT_EQ(keyFramesOfNextFrame(5), (std::map<uint32_t, bool>{{0x1000, false}, {0x2000, false}, {0x3000, false}}));
    std::vector<uint8_t> pli;
    RtcpFeedback::writePli(pli, 0x9001, kSsrcs[1]);
    sender->Receiver()->DeliverPacket(MediaType::VIDEO, pli.data(), pli.size(), -1);
    EXPECT_EQ(keyFramesOfNextFrame(6), (std::map<uint32_t, bool>{{0x1000, false}, {0x2000, true}, {0x3000, false}}));
    EXPECT_EQ(keyFramesOfNextFrame(7), (std::map<uint32_t, bool>{{0x1000, false}, {0x2000, false}, {0x3000, false}}));
    const auto stats = stream->GetStats();
    EXPECT_EQ(stats.substreams[1].pli_received, 1u);
    EXPECT_EQ(stats.substreams[1].key_frames, 2u);
    EXPECT_EQ(stats.substreams[0].key_frames, 1u);
}

TEST_F(CleanLoopback, LateReceiverAsksForAKeyFrameAndDecodesFromIt)
{
    stream->Start();
    for (uint32_t n = 0; n < 5; ++n) sendFrame(n); // nobody listens yet
    for (auto* r : receives) r->Start();
    for (uint32_t n = 5; n < 15; ++n) sendFrame(n);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto recv = receives[size_t(i)]->GetStats();
        EXPECT_GE(recv.pli_sent, 1u);
        EXPECT_EQ(recv.key_frames_decoded, 1u);
        // Frame 5 is still a delta frame and makes the receiver ask; the key frame is then frame
        // 6, so 6 to 14 can be shown, nine frames.
        EXPECT_GE(renderers[size_t(i)]->frames, 9);
        EXPECT_GE(renderers[size_t(i)]->minPsnr, 30.0);
        EXPECT_EQ(stream->GetStats().substreams[size_t(i)].pli_received, recv.pli_sent);
    }
}

TEST_F(CleanLoopback, InactiveLayerSendsNothingAndRestartsWithAKeyFrame)
{
    stream->Start();
    for (auto* r : receives) r->Start();
    sendFrame(0);
    stream->UpdateActiveSimulcastLayers({true, true, false});
    // The layer switched off is absent from the map, not false.
    EXPECT_EQ(keyFramesOfNextFrame(1), (std::map<uint32_t, bool>{{0x1000, false}, {0x2000, false}}));
    stream->UpdateActiveSimulcastLayers({true, true, true});
    EXPECT_EQ(keyFramesOfNextFrame(2), (std::map<uint32_t, bool>{{0x1000, false}, {0x2000, false}, {0x3000, true}}));
}

// A send stream made again under its SSRCs (the channel does so when the flows asked of it change)
// goes on with each layer's numbering: a receiver that heard the one before would otherwise drop
// every packet numbered behind the last it saw as too late, and show nothing of the new stream.
TEST_F(CleanLoopback, AStreamMadeAgainUnderItsSsrcsGoesOnWithItsNumberingAndItsPicturesShow)
{
    stream->Start();
    for (auto* r : receives) r->Start();
    for (uint32_t n = 0; n < 5; ++n) sendFrame(n);
    // Each layer's last sequence number and picture id before the stream goes.
    std::map<uint32_t, std::pair<uint16_t, uint16_t>> before;
    for (const RtpPacket& p : rtp.sent) {
        Vp8Payload v;
        ASSERT_TRUE(parseVp8Payload(p.payload.data(), p.payload.size(), v));
        // Each packet overwrites the one before, so the last of each layer remains.
        before[p.ssrc] = {p.sequenceNumber, v.descriptor.pictureId.value_or(0)};
    }
    stream->Stop();
    sender->DestroyVideoSendStream(stream);
    // The old pointer is dead after the destroy, so sendFrame needs this new one first.
    stream = sender->CreateVideoSendStream(send, encoder);
    stream->Start();
    const size_t sent = rtp.sent.size();
    for (uint32_t n = 5; n < 10; ++n) sendFrame(n);
    ASSERT_EQ(before.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto first = std::find_if(rtp.sent.begin() + std::ptrdiff_t(sent), rtp.sent.end(),
                                        [&](const RtpPacket& p) { return p.ssrc == kSsrcs[i]; });
        ASSERT_NE(first, rtp.sent.end());
        Vp8Payload v;
        ASSERT_TRUE(parseVp8Payload(first->payload.data(), first->payload.size(), v));
        // The cast carries 65535 + 1 to 0; the mask below does the same for a 15-bit picture id,
        // 0x7fff + 1 to 0.
        EXPECT_EQ(first->sequenceNumber, uint16_t(before[kSsrcs[i]].first + 1));
        EXPECT_EQ(v.descriptor.pictureId, uint16_t((before[kSsrcs[i]].second + 1) & 0x7fff));
        EXPECT_TRUE(v.keyFrame);
        // All ten in a row: the receivers ran on through the change and no picture is missing.
        EXPECT_EQ(renderers[size_t(i)]->counters, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

TEST_F(CleanLoopback, FirMakesAKeyFrameOncePerRequestNumber)
{
    firMakesAKeyFrameOncePerRequestNumber();
}

#ifdef TK_MEDIA_H264
TEST_F(H264CleanLoopback, FirMakesAKeyFrameOncePerRequestNumber)
{
    firMakesAKeyFrameOncePerRequestNumber();
}
#endif

TEST_F(CleanLoopback, RtpTimestampsStepByExactlyThreeThousandAtThirtyFrames)
{
    stream->Start();
    for (uint32_t n = 0; n < 10; ++n) sendFrame(n);
    std::vector<uint32_t> stamps;
    // Packets of one frame share a timestamp, so only a change adds an entry, one for each frame.
    for (const RtpPacket& p : rtp.sent)
        if (p.ssrc == kSsrcs[0] && (stamps.empty() || stamps.back() != p.timestamp)) stamps.push_back(p.timestamp);
    ASSERT_EQ(stamps.size(), 10u);
    // Capture times are cut to whole microseconds (33333, 66666), so the steps are exact only with
    // rounding to the nearest tick.
    for (size_t i = 1; i < stamps.size(); ++i) EXPECT_EQ(stamps[i] - stamps[i - 1], 3000u) << i;
}

// Every frame's largest layer goes out first, and each layer carries the bytes an encoder of its own
// gives for the same pictures, whatever the order the layers are encoded in.
TEST_F(CleanLoopback, LargestLayerGoesFirstWithTheBitstreamOfAnEncoderOfItsOwn)
{
    stream->Start();
    std::unique_ptr<VideoEncoder> alone[3];
    for (int i = 0; i < 3; ++i) {
        // Set to the same size, frame rate and bitrate as the stream's layer, or the bytes could
        // not be expected to match.
        alone[i] = VideoEncoder::Create(VideoCodecType::kVP8);
        VideoEncoder::Settings s;
        s.width = kSizes[i][0];
        s.height = kSizes[i][1];
        s.max_framerate = 30;
        s.target_bitrate_bps = kRates[i];
        ASSERT_TRUE(alone[i] && alone[i]->Init(s));
    }
    std::map<uint32_t, std::vector<uint8_t>> expected, got;
    for (uint32_t n = 0; n < 12; ++n) {
        const I420Buffer::Ptr picture = TestPattern::Draw(1280, 720, n);
        const int64_t pts = (int64_t(n) * 1000000 / 30 * 90 + 500) / 1000;
        for (int i = 0; i < 3; ++i) {
            std::vector<EncodedFrame> out;
            ASSERT_TRUE(alone[i]->Encode(*picture->Scaled(kSizes[i][0], kSizes[i][1]), pts, n == 0, out));
            for (const EncodedFrame& e : out)
                expected[kSsrcs[i]].insert(expected[kSsrcs[i]].end(), e.data.begin(), e.data.end());
        }
        const size_t before = rtp.sent.size();
        sendFrame(n);
        std::vector<uint32_t> order;
        for (size_t p = before; p < rtp.sent.size(); ++p) {
            const RtpPacket& packet = rtp.sent[p];
            // Records each SSRC when first met, which gives the order the layers went out in.
            if (std::find(order.begin(), order.end(), packet.ssrc) == order.end()) order.push_back(packet.ssrc);
            Vp8Payload v;
            ASSERT_TRUE(parseVp8Payload(packet.payload.data(), packet.payload.size(), v));
            // v.data is the payload past the VP8 descriptor, so joined up it is the encoder's own
            // output.
            got[packet.ssrc].insert(got[packet.ssrc].end(), v.data, v.data + v.size);
        }
        EXPECT_EQ(order, (std::vector<uint32_t>{kSsrcs[2], kSsrcs[1], kSsrcs[0]})) << n;
    }
    for (uint32_t ssrc : kSsrcs) {
        // Two empty runs of bytes would be equal too and prove nothing.
        ASSERT_FALSE(expected[ssrc].empty());
        EXPECT_TRUE(got[ssrc] == expected[ssrc]) << std::hex << ssrc;
    }
}
