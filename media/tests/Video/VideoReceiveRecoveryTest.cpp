// The receive stream against a hand-driven sender on simulated time: picture ids absent, 7 or 15
// bits, packets lost by plan, NACKs answered or not, PLIs answered with a key frame.
#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/Video/RenderQueue.h"
#include "Media/Video/RtcpFeedback.h"
#include "Media/Video/TestPattern.h"
#include "Media/Video/H264Payload.h"
#include "Media/Video/VideoReceiveStream.h"
#include "Media/Video/Vp8Packetizer.h"
#include "Media/Video/Vp9Packetizer.h"
#include "Media/Video/VideoEncoder.h"
#include "SimClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

using namespace Media::Video;
using Media::RTP::RtpPacket;
using Media::Streams::Clock;
using Media::Streams::PacketOptions;
using Media::Streams::Transport;

namespace {

constexpr uint32_t kSsrc = 0x5000, kLocal = 0x6000;
constexpr int kWidth = 320, kHeight = 180;

using MediaTest::SimClock;

enum class Ids { None, Short, Long };

// The receiver's RTCP, read back.
class Feedback final : public Transport {
public:
    bool SendRtp(const uint8_t*, size_t, const PacketOptions&) override { return false; }
    bool SendRtcp(const uint8_t* packet, size_t length) override
    {
        // Each packet is read twice: as a report for the CNAME, then as feedback for NACKs and
        // PLIs.
        Media::RTP::RtcpPacket rr;
        if (Media::RTP::RtcpPacket::parse(packet, length, rr) == Media::RTP::ParseError::None) cnames.push_back(rr.cname);
        RtcpFeedback fb;
        if (RtcpFeedback::parse(packet, length, fb) != Media::RTP::ParseError::None) return false;
        // Flattened in the order asked; a number asked for again is listed again, and answerNacks
        // walks the list by index.
        for (auto& n : fb.nacks) nacked.insert(nacked.end(), n.sequences.begin(), n.sequences.end());
        if (!fb.plis.empty()) pliAtMs.push_back(clock->NowMs());
        return true;
    }
    const SimClock* clock = nullptr;
    std::vector<uint16_t> nacked;
    std::vector<int64_t> pliAtMs;
    std::vector<std::string> cnames;
};

class Renderer final : public VideoSinkInterface {
public:
    void OnFrame(const VideoFrame& frame) override
    {
        auto it = sources->find(frame.rtp_timestamp);
        // ASSERT returns from OnFrame alone, so the missing source is not dereferenced and the
        // test runs on.
        ASSERT_NE(it, sources->end());
        const double p = psnr(*it->second, *frame.buffer);
        minPsnr = std::min(minPsnr, p);
        shownAtMs.push_back(clock->NowMs());
        shownTimestamps.push_back(frame.rtp_timestamp);
    }
    const std::map<uint32_t, I420Buffer::Ptr>* sources = nullptr;
    const SimClock* clock = nullptr;
    double minPsnr = 99.0;
    std::vector<int64_t> shownAtMs;
    std::vector<uint32_t> shownTimestamps;
};

class VideoReceiveRecovery : public ::testing::Test {
protected:
    // Makes a new receive stream and encoder, and can be called again within a test. Sequence
    // numbers run on from the last case, while sent, sources, lost and the renderer's results stay
    // as they are, so a test clears what would mix.
    void start(VideoCodecType codec, Ids ids, uint16_t firstPictureId = 0)
    {
        m_codec = codec;
        m_ids = ids;
        pictureId = firstPictureId;
        feedback.clock = &clock;
        renderer.sources = &sources;
        renderer.clock = &clock;
        VideoReceiveStream::Config config;
        config.rtp.remote_ssrc = kSsrc;
        config.rtp.local_ssrc = kLocal;
        config.rtcp_send_transport = &feedback;
        config.renderer = &renderer;
        config.codec = codec;
        stream = std::make_unique<VideoReceiveStream>(config, clock, "receiver-cname");
        stream->Start();
        VideoEncoder::Settings s;
        s.width = kWidth;
        s.height = kHeight;
        s.target_bitrate_bps = 400000;
        s.codec = codec;
        encoder = VideoEncoder::Create(codec);
        ASSERT_TRUE(encoder && encoder->Init(s));
        // m_pliSeen and m_nacksAnswered count into these lists, so the four are reset together; an
        // old count against an emptied list would hide new requests.
        feedback.nacked.clear();
        feedback.pliAtMs.clear();
        m_pliSeen = 0;
        m_nacksAnswered = 0;
    }

    // Encodes and sends frame n; `lost` says which packets (by sequence number) do not arrive.
    void sendFrame(uint32_t n)
    {
        clock.now += 33;
        const uint32_t timestamp = n * 3000;
        I420Buffer::Ptr picture = TestPattern::Draw(kWidth, kHeight, n);
        sources[timestamp] = picture;
        // Set before delivery, so that lost can choose by frame as well as by number or time.
        frame = n;
        // NACKs sent so far are answered after this frame's packets: a round trip of one frame.
        const size_t nacksBefore = feedback.nacked.size();
        // However many PLIs came since the last frame, they give one key frame. With keysOnPli
        // off, only frame 0 is forced to be one.
        const bool key = n == 0 || (keysOnPli && m_pliSeen < feedback.pliAtMs.size());
        m_pliSeen = feedback.pliAtMs.size();
        std::vector<EncodedFrame> encoded;
        ASSERT_TRUE(encoder->Encode(*picture, timestamp, key, encoded));
        for (const EncodedFrame& e : encoded) {
            std::vector<std::vector<uint8_t>> payloads;
            std::optional<uint16_t> id;
            if (m_ids != Ids::None) id = uint16_t(pictureId & 0x7fff);
            if (m_codec == VideoCodecType::kH264) {
                payloads = H264Packetizer::Packetize(e.data.data(), e.data.size(), 600);
            } else if (m_codec == VideoCodecType::kVP9) {
                Vp9Descriptor d;
                d.pictureId = id;
                d.interPicture = !e.keyFrame;
                if (e.keyFrame) {
                    d.width = e.width;
                    d.height = e.height;
                }
                payloads = Vp9Packetizer::Packetize(e.data.data(), e.data.size(), d, 600);
                if (m_ids == Ids::Short)
                    for (auto& p : payloads) { // M = 0: the low 7 bits alone
                        // The packetizer wrote the id in two bytes, M bit first. Id 200 is 80 C8;
                        // dropping the first byte and clearing the top bit leaves 48, which is 72
                        // = 200 - 128.
                        p.erase(p.begin() + 1);
                        p[1] &= 0x7f;
                    }
                if (layerIndices)
                    for (auto& p : payloads) {
                        // L with TID 0, SID 0, then TL0PICIDX, after the 15-bit picture id.
                        p[0] |= 0x20;
                        // The offset skips the first descriptor byte and the id, which takes one
                        // byte when short and two when long. TL0PICIDX is n cut to 8 bits.
                        p.insert(p.begin() + (m_ids == Ids::Short ? 2 : 3), {0x00, uint8_t(n)});
                    }
            } else {
                Vp8Descriptor d;
                d.pictureId = m_ids == Ids::Short ? std::optional<uint16_t>(*id & 0x7f) : id;
                d.longPictureId = m_ids == Ids::Long;
                payloads = Vp8Packetizer::Packetize(e.data.data(), e.data.size(), d, 600);
            }
            // Counts encoded frames, lost or not, so a frame that vanishes whole leaves a gap in
            // the ids.
            ++pictureId;
            for (size_t i = 0; i < payloads.size(); ++i) {
                RtpPacket p;
                p.payloadType = 96;
                p.marker = i + 1 == payloads.size();
                p.sequenceNumber = m_sequence++;
                p.timestamp = timestamp;
                p.ssrc = kSsrc;
                p.payload = std::move(payloads[i]);
                // Kept even when it is about to be lost, since a NACK is answered from here.
                sent[p.sequenceNumber] = p;
                if (!lost || !lost(p.sequenceNumber)) stream->DeliverRtp(p, clock.now);
            }
        }
        // Requests raised by this frame's own packets lie past nacksBefore and wait for the next
        // call.
        answerNacks(nacksBefore);
    }

    void answerNacks(size_t upTo)
    {
        while (answerNack && m_nacksAnswered < upTo) {
            // Read by index and copied, because delivering the packet can make the stream send
            // another NACK and grow the list.
            const uint16_t s = feedback.nacked[m_nacksAnswered++];
            // A resend lost again is used up all the same; it comes only if the receiver asks
            // anew.
            if (sent.count(s) && !(lostAgain && lostAgain(s))) stream->DeliverRtp(sent[s], clock.now);
        }
    }

    SimClock clock;
    Feedback feedback;
    Renderer renderer;
    std::map<uint32_t, I420Buffer::Ptr> sources;
    std::unique_ptr<VideoReceiveStream> stream;
    std::unique_ptr<VideoEncoder> encoder;
    std::map<uint16_t, RtpPacket> sent;
    // lost is asked about first sendings, lostAgain about resends; either may be empty, and then
    // nothing is lost.
    std::function<bool(uint16_t)> lost, lostAgain;
    bool answerNack = true;
    bool keysOnPli = true;
    bool layerIndices = false;
    uint32_t frame = 0; // the one being sent
    uint16_t held = 0;
    uint16_t pictureId = 0;

private:
    VideoCodecType m_codec = VideoCodecType::kVP8;
    Ids m_ids = Ids::Long;
    // After 536 packets the number wraps from 65535 to 0, so a test that sends more crosses it.
    uint16_t m_sequence = 65000;
    size_t m_pliSeen = 0;
    size_t m_nacksAnswered = 0;
};

// A seeded share of packets lost.
std::function<bool(uint16_t)> randomLoss(double share, uint32_t seed)
{
    // A std::function can be copied, so the generator is shared: every copy draws from one
    // sequence. The packet's number plays no part, only the order of the calls.
    auto random = std::make_shared<std::mt19937>(seed);
    return [random, share](uint16_t) { return std::uniform_real_distribution<double>(0, 1)(*random) < share; };
}

} // namespace

TEST_F(VideoReceiveRecovery, WithoutPictureIdsAFrameAfterALossWaitsForItsPredecessor)
{
    start(VideoCodecType::kVP8, Ids::None);
    lost = randomLoss(0.05, 3);
    lostAgain = randomLoss(0.05, 4);
    for (uint32_t n = 0; n < 150; ++n) sendFrame(n);
    const auto stats = stream->GetStats();
    EXPECT_GT(stats.nacked_sequences, 5u);
    EXPECT_GE(stats.frames_decoded, 140u);
    EXPECT_EQ(stats.decode_errors, 0u);
    EXPECT_GE(renderer.minPsnr, 30.0);
}

TEST_F(VideoReceiveRecovery, WithoutPictureIdsUnansweredNacksEndInAPli)
{
    start(VideoCodecType::kVP8, Ids::None);
    answerNack = false;
    // The 21st packet, and nothing else. With no answer to NACKs it stays lost, and the frames
    // after it lack what they build on.
    lost = [](uint16_t s) { return s == uint16_t(65000 + 20); };
    for (uint32_t n = 0; n < 60; ++n) sendFrame(n);
    const auto stats = stream->GetStats();
    EXPECT_GE(stats.pli_sent, 1u) << stats.frames_decoded << " " << stats.frames_dropped << " " << stats.nacked_sequences << " " << stats.frames_assembled;
    EXPECT_EQ(stats.key_frames_decoded, 2u);
    EXPECT_GE(renderer.minPsnr, 30.0);
    EXPECT_GE(stats.frames_decoded, 50u);
}

TEST_F(VideoReceiveRecovery, PictureIdsKeepCountingAcrossTheirWrap)
{
    const struct {
        const char* name;
        VideoCodecType codec;
        Ids ids;
        uint16_t first;
    } cases[] = {
        {"VP8 7-bit", VideoCodecType::kVP8, Ids::Short, 100},
        {"VP8 15-bit", VideoCodecType::kVP8, Ids::Long, 0x7ff0},
        {"VP9 7-bit", VideoCodecType::kVP9, Ids::Short, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.codec, c.ids, c.first);
        // 300 frames from id 100 take the 7-bit count past 127 three times (at 128, 256 and 384);
        // from 0x7ff0 the 15-bit count reaches 0 after 16 frames.
        for (uint32_t n = 0; n < 300; ++n) sendFrame(n);
        const auto stats = stream->GetStats();
        EXPECT_EQ(stats.frames_decoded, 300u);
        EXPECT_EQ(stats.frames_dropped_old, 0u);
        // The next case starts again at timestamp 0, so the pictures and packets of this one are
        // cleared away.
        sources.clear();
        sent.clear();
    }
}

TEST_F(VideoReceiveRecovery, FramesDroppedAsOldInARunAskForAKeyFrame)
{
    start(VideoCodecType::kVP8, Ids::Long, 1000);
    for (uint32_t n = 0; n < 10; ++n) sendFrame(n);
    // The sender's ids jump back (as a restarted count would): every frame now looks old.
    pictureId = 10;
    // Ids 1000 to 1009 have been used, so those from 10 on lie far behind.
    const size_t plis = feedback.pliAtMs.size();
    for (uint32_t n = 10; n < 30; ++n) sendFrame(n);
    const auto stats = stream->GetStats();
    EXPECT_GE(stats.frames_dropped_old, uint32_t(VideoReceiveStream::kOldFrameRun));
    EXPECT_GT(feedback.pliAtMs.size(), plis);
    // At most five of the 30 may go missing: the run taken for old, until the key frame asked for
    // lets decoding go on.
    EXPECT_GE(stats.frames_decoded, 25u);
}

TEST_F(VideoReceiveRecovery, Vp9WithLayerIndicesDecodes)
{
    layerIndices = true;
    start(VideoCodecType::kVP9, Ids::Long);
    for (uint32_t n = 0; n < 30; ++n) sendFrame(n);
    const auto stats = stream->GetStats();
    EXPECT_EQ(stats.bad_packets, 0u);
    EXPECT_EQ(stats.frames_decoded, 30u);
    EXPECT_GE(renderer.minPsnr, 30.0);
}

TEST_F(VideoReceiveRecovery, AfterABurstWithoutNackAnswersThePictureComesBackWithinARoundTrip)
{
    start(VideoCodecType::kVP8, Ids::Long);
    answerNack = false;
    for (uint32_t n = 0; n < 30; ++n) sendFrame(n);
    const int64_t burstStart = clock.now;
    // Loss by time: at 33 ms a frame, the nine frames at +33 to +297 vanish.
    lost = [this, burstStart](uint16_t) { return clock.now <= burstStart + 300; };
    for (uint32_t n = 30; n < 90; ++n) sendFrame(n);
    const int64_t burstEnd = burstStart + 300;
    auto back = std::find_if(renderer.shownAtMs.begin(), renderer.shownAtMs.end(),
                             [burstEnd](int64_t at) { return at > burstEnd; });
    ASSERT_NE(back, renderer.shownAtMs.end());
    // A frame to see the gap, the default round trip and the margin, then the key frame.
    EXPECT_LE(*back - burstEnd, VideoReceiveStream::kDefaultRttMs + VideoReceiveStream::kKeyFrameMarginMs + 100);
    EXPECT_GE(renderer.minPsnr, 30.0);
}

TEST_F(VideoReceiveRecovery, AfterAnOutageRepairedByNackOnlyFramesNearTheirTimeAreShownAtTheirPace)
{
    start(VideoCodecType::kVP8, Ids::Long);
    for (uint32_t n = 0; n < 30; ++n) sendFrame(n);
    // A second without packets; the NACKs after it bring the whole second back at once.
    const int64_t outageStart = clock.now;
    // Thirty frames fall in the gap, at +33 to +990. Resends are not put to lost, so the answers
    // get in.
    lost = [this, outageStart](uint16_t) { return clock.now > outageStart && clock.now <= outageStart + 1000; };
    for (uint32_t n = 30; n < 100; ++n) sendFrame(n);
    const auto stats = stream->GetStats();
    EXPECT_EQ(stats.pli_sent, 0u);
    EXPECT_GE(stats.frames_decoded, 99u);
    EXPECT_GE(stats.frames_late, 20u);
    EXPECT_EQ(stats.frames_rendered + stats.frames_late, stats.frames_decoded);
    ASSERT_EQ(renderer.shownAtMs.size(), stats.frames_rendered);
    // In order, none far behind its pace (the local time less its media time, against the least of it).
    int64_t least = INT64_MAX;
    // The smallest difference belongs to the frame shown soonest after its media time and serves
    // as zero for the delays below; 90 ticks are one millisecond.
    for (size_t i = 0; i < renderer.shownAtMs.size(); ++i)
        least = std::min(least, renderer.shownAtMs[i] - int64_t(renderer.shownTimestamps[i] / 90));
    for (size_t i = 0; i < renderer.shownAtMs.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_GT(renderer.shownTimestamps[i], renderer.shownTimestamps[i - 1]);
        }
        // So a frame may trail by the queue's longest delay, its lateness limit and one frame's
        // time.
        EXPECT_LE(renderer.shownAtMs[i] - int64_t(renderer.shownTimestamps[i] / 90) - least,
                  RenderQueue::kMaxDelayMs + RenderQueue::kLateMs + 33);
        // No run of stale frames: a 100 ms span shows its share at 30 frames a second, and at most
        // the frames of kLateMs besides.
        const auto spanEnd = std::upper_bound(renderer.shownAtMs.begin(), renderer.shownAtMs.end(),
                                              renderer.shownAtMs[i] + 99);
        EXPECT_LE(spanEnd - (renderer.shownAtMs.begin() + long(i)), 4 + RenderQueue::kLateMs / 33);
    }
    EXPECT_GE(renderer.minPsnr, 30.0);
}

TEST_F(VideoReceiveRecovery, PlisAreARoundTripApart)
{
    start(VideoCodecType::kVP8, Ids::Long);
    // An SR whose report block says the round trip is 400 ms.
    Media::RTP::RtcpPacket sr;
    sr.senderSsrc = kSsrc;
    Media::RTP::SenderInfo info;
    info.ntpTimestamp = Clock::NtpFromMs(clock.now);
    sr.senderInfo = info;
    Media::RTP::ReportBlock block;
    block.ssrc = 0x7777;
    // The report being answered left 500 ms ago, and 100 ms of that passed before the answer, so
    // the round trip is 500 - 100 = 400 ms. The delay is in units of 1/65536 s: 100 * 65536 / 1000
    // = 6553.
    block.lastSenderReport = Clock::CompactNtp(Clock::NtpFromMs(clock.now - 500));
    block.delaySinceLastSenderReport = 100 * 65536 / 1000;
    sr.reportBlocks.push_back(block);
    const auto bytes = sr.serialize();
    // Delivered before any media, so the round trip is known when the frames below lead to PLIs.
    stream->DeliverRtcp(bytes.data(), bytes.size(), clock.now);
    // The key frame is lost and the sender never answers with another.
    keysOnPli = false;
    // The later frames build on the lost frame 0 and no other key frame is forced, so the stream
    // has to go on asking.
    lost = [this](uint16_t) { return frame == 0; };
    for (uint32_t n = 0; n < 60; ++n) sendFrame(n);
    ASSERT_GE(feedback.pliAtMs.size(), 3u);
    for (size_t i = 1; i < feedback.pliAtMs.size(); ++i)
        EXPECT_GE(feedback.pliAtMs[i] - feedback.pliAtMs[i - 1], 400 + VideoReceiveStream::kKeyFrameMarginMs);
}

TEST_F(VideoReceiveRecovery, ReorderingWithinTheAllowanceIsNoLossAndTheReportsCarryOurCname)
{
    start(VideoCodecType::kVP8, Ids::Long);
    for (uint32_t n = 0; n < 10; ++n) sendFrame(n);
    // Two packets of one frame swapped: the later one first.
    lost = [this](uint16_t s) { return frame == 10 && s == held; };
    // The highest number so far plus one is the first packet of frame 10. The map's last key is
    // the latest packet only while the count has not wrapped, which holds this soon after 65000.
    held = uint16_t(sent.rbegin()->first + 1);
    feedback.pliAtMs.push_back(clock.now); // as if asked: frame 10 is a key frame of several packets
    sendFrame(10);
    // The held packet comes after the rest of its frame, at the same clock time.
    stream->DeliverRtp(sent[held], clock.now);
    for (uint32_t n = 11; n < 20; ++n) sendFrame(n);
    const auto stats = stream->GetStats();
    EXPECT_EQ(stats.nack_packets_sent, 0u);
    EXPECT_EQ(stats.retransmitted_packets, 0u);
    // A packet that fills a gap counts as recovered even when no NACK was sent for it.
    EXPECT_EQ(stats.packets_recovered, 1u);
    EXPECT_EQ(stats.frames_decoded, 20u);
    // Guards the loop below, which would pass on an empty list.
    ASSERT_FALSE(feedback.cnames.empty());
    for (const auto& c : feedback.cnames) EXPECT_EQ(c, "receiver-cname");
}

#ifdef TK_MEDIA_H264
TEST_F(VideoReceiveRecovery, H264LossIsRepairedByNackOrEndsInAPliAndNoBrokenPictureIsShown)
{
    const struct {
        const char* name;
        bool answerNack;
    } cases[] = {{"NACKs answered", true}, {"NACKs unanswered", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(VideoCodecType::kH264, Ids::None);
        answerNack = c.answerNack;
        lost = randomLoss(0.05, 7);
        lostAgain = randomLoss(0.05, 8);
        for (uint32_t n = 0; n < 150; ++n) sendFrame(n);
        const auto stats = stream->GetStats();
        EXPECT_EQ(stats.bad_packets, 0u);
        EXPECT_GE(stats.nacked_sequences, 3u);
        EXPECT_GE(renderer.minPsnr, 30.0);
        if (c.answerNack) {
            EXPECT_GE(stats.frames_decoded, 140u);
        } else {
            EXPECT_GE(stats.pli_sent, 1u);
            EXPECT_GE(stats.key_frames_decoded, 2u);
            // Without answers, a loss can cost the frames up to the next key frame, hence the
            // lower bar.
            EXPECT_GE(stats.frames_decoded, 30u);
        }
        sources.clear();
        sent.clear();
        // The renderer outlives each stream, so its minimum would carry over into the next case.
        renderer.minPsnr = 99.0;
    }
}
#endif
