#include "PatternLayer.h"
#include "Media/Streams/Call.h"
#include "Media/Video/Capture/TestPatternCamera.h"
#include "Media/Video/TestPattern.h"

#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace Media::Video;
using namespace Media::Video::Capture;

namespace {

// RTP straight into the other call, on the sending thread; RTCP is not carried back.
class Direct final : public Media::Streams::Transport {
public:
    explicit Direct(Media::Streams::Call& to) : m_to(to) {}
    bool SendRtp(const uint8_t* p, size_t n, const Media::Streams::PacketOptions&) override
    {
        m_to.Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, p, n, -1);
        return true;
    }
    bool SendRtcp(const uint8_t*, size_t) override { return true; }

private:
    Media::Streams::Call& m_to;
};

using Layer = MediaTest::PatternLayer;

} // namespace

TEST(CameraCall, TestCameraReachesThreeDecodedLayersWithARisingCounter)
{
    // The renderers outlive the calls: the receive streams render on threads of their own until
    // the call that holds them goes.
    Layer layers[3];
    auto sender = Media::Streams::Call::Create({});
    auto receiver = Media::Streams::Call::Create({});
    Direct wire(*receiver);
    VideoSendStream::Config config;
    config.rtp.ssrcs = {0x03000001, 0x03000002, 0x03000003};
    config.send_transport = &wire;
    VideoSendStream::EncoderConfig encoder;
    encoder.streams = {{320, 180, 30, 200000, true}, {640, 360, 30, 500000, true}, {1280, 720, 30, 1500000, true}};
    VideoSendStream* send = sender->CreateVideoSendStream(config, encoder);
    for (int i = 0; i < 3; ++i) {
        VideoReceiveStream::Config rc;
        rc.rtp.remote_ssrc = config.rtp.ssrcs[size_t(i)];
        rc.renderer = &layers[i];
        receiver->CreateVideoReceiveStream(rc)->Start();
    }
    send->Start();
    auto camera = makeRef<TestPatternCamera::Module>(TestPatternCamera::Options{});
    camera->RegisterCaptureDataCallback(send);
    ASSERT_EQ(camera->StartCapture({1280, 720, 30, VideoType::kYUY2, false}), 0);
    // Every layer the checks below read, the middle one too: the layers are decoded apart.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return layers[0].count() >= 10 && layers[1].count() >= 10 && layers[2].count() >= 10; }));
    camera->StopCapture(); // joined: nothing reaches the streams after this
    camera->DeRegisterCaptureDataCallback();
    const int sizes[3][2] = {{320, 180}, {640, 360}, {1280, 720}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layers[i].width, sizes[i][0]);
        EXPECT_EQ(layers[i].height, sizes[i][1]);
        ASSERT_GE(layers[i].counters.size(), 10u);
        EXPECT_EQ(layers[i].counters[0], 0);
        for (size_t f = 1; f < layers[i].counters.size(); ++f)
            EXPECT_EQ(layers[i].counters[f], layers[i].counters[f - 1] + 1);
    }
    EXPECT_EQ(send->GetStats().substreams[2].key_frames, 1u);
}
