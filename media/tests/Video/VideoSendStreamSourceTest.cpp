/*
 * Drives VideoSendStream without network, camera or real time: the frames come from TestPattern or
 * a fake source, the clock is moved by hand, and a fake transport counts what would go out.
 * Configuration enters through the constructor, frames through OnFrame and feedback through
 * DeliverRtcp; results are read back from layers(), GetStats() and the fakes' counters. The fakes
 * are held by pointer or reference, so the tests declare them before the stream that uses them.
 * One test leaves the stream out and checks PacketHistory's age limit directly.
 */
#include "../SimClock.h"
#include "Media/Video/PacketHistory.h"
#include "Media/Video/TestPattern.h"
#include "Media/Video/VideoSendStream.h"

#include <gtest/gtest.h>

using namespace Media::Video;

namespace {

// Reports success for each packet, so the sender sees no transport failure; only RTP is counted,
// and RTCP passes unrecorded.
class CountingTransport final : public Media::Streams::Transport {
public:
    bool SendRtp(const uint8_t*, size_t, const Media::Streams::PacketOptions&) override
    {
        ++rtp;
        return true;
    }
    bool SendRtcp(const uint8_t*, size_t) override { return true; }
    int rtp = 0;
};

// Answers a fixed layer list and notes what it was asked.
class FixedLayers final : public VideoSendStream::EncoderConfig::VideoStreamFactoryInterface {
public:
    std::vector<VideoStream> CreateEncoderStreams(int width, int height, const VideoSendStream::EncoderConfig& config) override
    {
        ++calls;
        askedWidth = width;
        askedHeight = height;
        askedLayers = config.streams.size();
        return answer;
    }
    std::vector<VideoStream> answer;
    int calls = 0, askedWidth = 0, askedHeight = 0;
    size_t askedLayers = 0;
};

// Holds one sink, unowned: a second AddOrUpdateSink would replace the first. The counters count
// calls, so an update raises added just as a first registration does.
class RecordingSource final : public VideoSourceInterface {
public:
    void AddOrUpdateSink(VideoSinkInterface* s, const VideoSinkWants&) override
    {
        sink = s;
        ++added;
    }
    void RemoveSink(VideoSinkInterface* s) override
    {
        // Removing a sink that isn't the current one leaves the pointer alone but still raises
        // removed.
        if (s == sink) sink = nullptr;
        ++removed;
    }
    VideoSinkInterface* sink = nullptr;
    int added = 0, removed = 0;
};

} // namespace

TEST(VideoSendStreamSource, TheStreamFactorysLayersAreTheOnesEncoded)
{
    MediaTest::SimClock clock;
    VideoSendStream::Config config;
    config.rtp.ssrcs = {1};
    VideoSendStream::EncoderConfig encoder;
    encoder.streams = {{320, 180, 30, 200000, true}};
    auto factory = makeRef<FixedLayers>();
    // Differs from the configured layer in width, height and frame rate, so the checks below can
    // tell which of the two the stream took.
    factory->answer = {{160, 90, 15, 100000, true}};
    encoder.video_stream_factory = factory;
    VideoSendStream stream(config, encoder, clock, "cname");
    ASSERT_EQ(stream.layers().size(), 1u);
    EXPECT_EQ(stream.layers()[0].width, 160);
    EXPECT_EQ(stream.layers()[0].height, 90);
    EXPECT_EQ(stream.layers()[0].max_framerate, 15);
    EXPECT_EQ(factory->calls, 1);
    // The factory is asked with the configured layer's size, 320x180, not with the size it
    // answers.
    EXPECT_EQ(factory->askedWidth, 320);
    EXPECT_EQ(factory->askedHeight, 180);
    EXPECT_EQ(factory->askedLayers, 1u);
}

TEST(VideoSendStreamSource, TheStreamTakesItsFramesAsTheSourcesSinkUntilItGoes)
{
    MediaTest::SimClock clock;
    CountingTransport wire;
    RecordingSource source;
    VideoSendStream::Config config;
    config.rtp.ssrcs = {1};
    config.send_transport = &wire;
    VideoSendStream::EncoderConfig encoder;
    encoder.streams = {{160, 90, 30, 200000, true}};
    {
        VideoSendStream stream(config, encoder, clock, "cname");
        stream.SetSource(&source, DegradationPreference::DISABLED);
        EXPECT_EQ(source.sink, &stream);
        EXPECT_EQ(stream.degradationPreference(), DegradationPreference::DISABLED);
        stream.Start();
        // Goes in through the registered sink pointer instead of the stream variable, which shows
        // that the registration itself carries frames.
        source.sink->OnFrame({TestPattern::Draw(160, 90, 0), 1000});
        // Read straight after OnFrame with no wait: encoding and sending must have finished by the
        // time OnFrame returns.
        EXPECT_EQ(stream.GetStats().substreams[0].frames_encoded, 1u);
        EXPECT_GT(wire.rtp, 0);
        EXPECT_EQ(source.removed, 0);
    }
    EXPECT_EQ(source.added, 1);
    // SetSource is never called with null here, so this one removal comes from the stream's
    // destruction.
    EXPECT_EQ(source.removed, 1);
    EXPECT_EQ(source.sink, nullptr);
}

TEST(VideoSendStreamSource, APacketStaysInTheHistoryForTheNackWindowGiven)
{
    struct Case {
        int64_t windowMs, ageMs;
        bool kept;
    };
    // The limit is inclusive: with a window of 1000 a packet aged 1000 is still returned and one
    // aged 1001 is not. The first row needs the default window to reach at least 4000 ms.
    const Case cases[] = {{PacketHistory::kWindowMs, 4000, true}, {1000, 1000, true}, {1000, 1001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowMs << " " << c.ageMs);
        PacketHistory history(c.windowMs);
        // Stored at time 0, so the time handed to Get below equals the packet's age.
        history.Put(7, {1, 2, 3}, 0);
        EXPECT_EQ(history.Get(7, c.ageMs).has_value(), c.kept);
    }
}

TEST(VideoSendStreamSource, TheConfiguredNackHistoryDecidesWhatIsResent)
{
    // A NACK for a packet older than the configured window gets nothing back.
    MediaTest::SimClock clock;
    CountingTransport wire;
    VideoSendStream::Config config;
    config.rtp.ssrcs = {1};
    config.rtp.nack_history_ms = 100;
    config.send_transport = &wire;
    VideoSendStream::EncoderConfig encoder;
    encoder.streams = {{160, 90, 30, 200000, true}};
    VideoSendStream stream(config, encoder, clock, "cname");
    stream.Start();
    stream.OnFrame({TestPattern::Draw(160, 90, 0), 1000});
    const auto numbering = stream.numbering();
    ASSERT_EQ(numbering.size(), 1u);
    // numbering() gives the next sequence number to be used, so the last one sent is one lower.
    // The cast keeps this right at the wrap: 0 - 1 becomes 65535.
    const uint16_t first = uint16_t(numbering[0].sequence - 1);
    // One more than the window of 100, the smallest whole step that makes the packet too old.
    clock.now += 101;
    // Generic NACK (RTPFB FMT 1) from SSRC 9 about SSRC 1 for the last packet sent.
    const uint8_t nack[16] = {0x81, 205, 0, 3, 0, 0, 0, 9, 0, 0, 0, 1, uint8_t(first >> 8), uint8_t(first), 0, 0};
    // Taken after the frame's own packets were counted, so any rise from here on would be a
    // resend.
    const int before = wire.rtp;
    // True although nothing is resent: an expired packet does not make the feedback itself
    // invalid.
    EXPECT_TRUE(stream.DeliverRtcp(nack, sizeof nack));
    EXPECT_EQ(wire.rtp, before);
    EXPECT_EQ(stream.GetStats().substreams[0].retransmitted_packets, 0u);
}
