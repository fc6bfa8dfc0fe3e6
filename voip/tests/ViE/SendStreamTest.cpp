/*
 * Drives a send stream with a test camera, from capture settings and failbacks through the
 * encoder's layers to the packets on a transport. The fixture starts an engine for each test, and
 * the stream is created, configured and destroyed on that engine's loop through onLoop. Frames and
 * packets arrive on other threads, so the tests wait on counters and log lines and do not expect
 * results at once. A stream borrows the calls, transports and sinks in its settings, so it has to
 * be stopped or destroyed before they are. Pictures carry counters, which receiving calls use to
 * show that the video really moves.
 */
#include "../Common/ServiceAside.h"
#include "../../../media/tests/PatternLayer.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/Video/TestPattern.h"
#include "ViE/Engine.h"
#include "ViE/RtcpObserver.h"
#include "ViE/Factory.h"
#include "ViE/SendStream.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <future>
#include <set>

using namespace qv::ViE;
using TestSupport::ScopedEnv;

namespace {

class CountingSink final : public Media::Video::VideoSinkInterface {
public:
    void OnFrame(const Media::Video::VideoFrame& frame) override
    {
        // Stored before the count goes up, so a test that has seen the count also sees the width
        // of a delivered frame.
        width = frame.width();
        ++frames;
    }
    std::atomic<int> frames{0}, width{0};
};

// Runs fn on the engine's loop, where the send stream lives, and waits for it.
void onLoop(const std::function<void()>& fn)
{
    // The promise and the captured fn live on this stack frame, which works because get does not
    // return before the task is done. Calling onLoop from the loop itself would wait for a task
    // that cannot start.
    std::promise<void> done;
    boost::asio::post(Engine::instance()->eventLoop(), [&] {
        // A failure inside fn must not escape into the engine's loop. It is carried over to the
        // waiting thread, where get throws it again.
        try {
            fn();
        } catch (...) {
            done.set_exception(std::current_exception());
            // Without this return the promise would be set a second time, which throws.
            return;
        }
        done.set_value();
    });
    done.get_future().get();
}

// Resets the fixture's stream on the loop as it goes out of scope. Declared after the calls and
// wires the stream sends into, so that a test an assertion ends early lets the stream go first.
struct StreamReset {
    // A reference to the fixture's own pointer, so the reset empties that one and TearDown finds
    // nothing left to destroy.
    std::shared_ptr<SendStream>& stream;
    ~StreamReset()
    {
        if (stream) onLoop([&] { stream.reset(); });
    }
};

class ViESendStream : public ::testing::Test {
protected:
    voiptest::ServiceAside aside; // a video engine of its own
    void SetUp() override
    {
        // The choice of capture engine is kept by Factory for the whole process. It is reset
        // before and after each test, so that a test which fails over to another engine does not
        // affect the next.
        Factory::resetForTests();
        Engine::startup({});
        ASSERT_TRUE(Engine::instance()->ready());
        settings.device = Device("test-pattern-camera", "Test Pattern Camera");
        // The default most tests start from: 1280x720 at 30 frames, I420, no rotation.
        settings.capability = {1280, 720, 30, PF_I420, 0};
    }
    void TearDown() override
    {
        // The stream goes first and on the loop, because onLoop needs an engine that is still
        // running.
        if (stream) onLoop([&] { stream.reset(); });
        Engine::shutdown();
        Factory::resetForTests();
    }
    size_t at(const std::string& text)
    {
        // Finds the first line that equals the text exactly, so two positions can be compared for
        // order; npos means the line was not logged.
        const auto texts = log.texts();
        auto it = std::find(texts.begin(), texts.end(), text);
        return it == texts.end() ? std::string::npos : size_t(it - texts.begin());
    }

    TestSupport::LogCapture log;
    // As a member it is set before SetUp runs, so the engine already starts with the test camera.
    ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    CountingSink sink;
    std::vector<int> failures;
    std::shared_ptr<SendStream> stream;
    SendStreamSettings settings;
};

class ViEStalledSendStream : public ViESendStream {
protected:
    // Also set before SetUp: the camera exists and can be started, but delivers no frames.
    ScopedEnv stall{"TK_TEST_CAMERA_STALL", "1"};
};

} // namespace

TEST_F(ViESendStream, TheFirstFrameConfirmsTheCaptureSettings)
{
    onLoop([&] {
        // The callback reports a capture that was given up; the flag is recorded to check both
        // whether and how often it is called.
        stream = std::make_shared<SendStream>(1, &sink, [&](const Device&, const DevCapability&, int flag) {
            failures.push_back(flag);
        });
        EXPECT_TRUE(stream->configure(settings).ok());
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.frames >= 3; }));
    EXPECT_EQ(sink.width, 1280);
    // The confirmation gets its own wait, because a frame in the sink does not prove that the log
    // line is already written.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return log.has(Log::EVT, "Updating confimed capture settings: (-1,Unknown) => (2,I420)");
    }));
    EXPECT_TRUE(log.has(Log::INF, " Starting capture module with native capability: w=1280, h=720, fps=30, "
                                  "videoType=I420, interlaced=0"));
    EXPECT_EQ(log.countContaining("Updating confimed capture settings"), 1u);
    onLoop([&] {
        EXPECT_TRUE(stream->configure(settings).ok()); // the same settings: nothing at all
        stream->stopAndReset();
    });
    // configure ran twice but capture started once: the repeated settings were recognised as
    // unchanged.
    EXPECT_EQ(log.countContaining(" Starting capture module (device="), 1u);
    EXPECT_TRUE(log.has(Log::INF, " Capture module for channel(id=1) has been stopped"));
    EXPECT_TRUE(failures.empty());
}

TEST_F(ViEStalledSendStream, AStalledCameraTriesAnotherCapabilityThenTheOtherEngineThenGivesUp)
{
    onLoop([&] {
        stream = std::make_shared<SendStream>(1, &sink, [&](const Device&, const DevCapability&, int flag) {
            failures.push_back(flag);
        });
        EXPECT_TRUE(stream->configure(settings).ok());
        EXPECT_TRUE(stream->capturing());
        // The no-picture alarm's three calls.
        stream->captureFailback();
        // The size stays the same in the first failback; what changes is the pixel format, from
        // I420 to YUY2, as the expected log below shows.
        EXPECT_EQ(stream->captureCapability().width, 1280u);
        stream->captureFailback();
        // The second call has run out of other capabilities for this device and moves to the next
        // capture engine.
        EXPECT_EQ(Factory::currentEngine(), Factory::kMediaFoundation);
        stream->captureFailback();
        // With both kinds of failback used up, the third call stops the capture.
        EXPECT_FALSE(stream->capturing());
    });
    EXPECT_EQ(sink.frames, 0);
    // The failure is reported once, by the last step; the two attempts before it stay silent
    // towards the caller.
    EXPECT_EQ(failures, (std::vector<int>{1}));
    const std::vector<std::string> sequence = {
        "Trying to find alternative capability to check",
        " Starting capture module with native capability: w=1280, h=720, fps=30, videoType=YUY2, interlaced=0",
        "Trying to find alternative capture engine to check",
        "Found the next platform capture engine to check",
        "Found Capture Engine failback capability(w=1280, h=720, fps=30, fmt=I420, rot=0)",
        "All capture failbacks have been done",
        "Capture engine failback: src=2, dst=0, success=0",
        "Capture device(Test Pattern Camera) capabilities(6):",
    };
    for (size_t i = 0; i < sequence.size(); ++i) {
        // Presence is checked before order, since npos is the largest value and would pass the
        // comparison below as a late position.
        EXPECT_NE(at(sequence[i]), std::string::npos) << sequence[i];
        if (i > 0) {
            EXPECT_LT(at(sequence[i - 1]), at(sequence[i])) << sequence[i];
        }
    }
    // Without confirmed settings the engine returns to capture engine 0.
    EXPECT_EQ(Factory::currentEngine(), Factory::kMediaFoundation);
}

namespace {

// RTP straight into the bridge's stand-in call; RTCP is not carried back.
class Direct final : public Media::Streams::Transport {
public:
    explicit Direct(Media::Streams::Call& to) : m_to(to) {}
    bool SendRtp(const uint8_t* p, size_t n, const Media::Streams::PacketOptions&) override
    {
        // The packet is delivered inside the send call itself, on the sender's thread, with no
        // queue in between.
        m_to.Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, p, n, -1);
        return true;
    }
    // Reported as sent and dropped, so the sending call gets no feedback by this way.
    bool SendRtcp(const uint8_t*, size_t) override { return true; }

private:
    // Borrowed, so the receiving call has to be declared before the wire and outlive it.
    Media::Streams::Call& m_to;
};

using Layer = MediaTest::PatternLayer;

// The channel's part: the bridge's flow requests go to the send stream.
class BridgeChannel final : public RtcpObserver {
public:
    // Borrowed, and to be set before the first packet is handled, because a flow request goes
    // straight through it.
    SendStream* stream = nullptr;

protected:
    void onPictureLossRequest(uint32_t) override {}
    // The bridge's mask is passed on unchanged: bit 0 asks for quality type 0, bit 1 for 1 and bit
    // 2 for 2.
    void onFlowsRequested(uint32_t flows) override { EXPECT_TRUE(stream->setEnabledFlows(int32_t(flows)).ok()); }
    void onSlotMaskChanged(uint32_t) override {}
};

} // namespace

TEST_F(ViESendStream, TheBridgeAsksForThreeFlowsAndDecodesTheMovingPattern)
{
    // The renderers outlive the calls: the bridge's receive streams render on threads of their own
    // until the call that holds them goes.
    Layer layers[3]; // quality types 0, 1, 2
    auto call = Media::Streams::Call::Create({});
    auto bridge = Media::Streams::Call::Create({});
    Direct wire(*bridge);
    StreamReset reset{stream};
    constexpr uint32_t kOwner = 0x0123456;
    // The bridge opens one receive stream for each layer before anything is sent, so the first key
    // frame of a layer already finds its receiver.
    for (int q = 0; q < 3; ++q) {
        Media::Video::VideoReceiveStream::Config rc;
        rc.rtp.remote_ssrc = SendStream::layerSsrc(q, kOwner);
        rc.rtp.payload_type = 120;
        rc.renderer = &layers[q];
        bridge->CreateVideoReceiveStream(rc)->Start();
    }
    EXPECT_EQ(SendStream::layerSsrc(0, kOwner), 0x56341230u); // 3 << 28 | owner, bytes reversed
    // The type digit for quality 2 is C: 0xC0123456 with its bytes reversed is 0x563412C0.
    EXPECT_EQ(SendStream::layerSsrc(2, kOwner), 0x563412C0u);
    settings.ownerId = kOwner;
    settings.call = call.get();
    settings.transport = &wire;
    BridgeChannel channel;
    onLoop([&] {
        stream = std::make_shared<SendStream>(1, nullptr, nullptr);
        channel.stream = stream.get();
        // Configuring starts the camera but no sending, as nobody would watch a layer that was not
        // requested.
        EXPECT_TRUE(stream->configure(settings).ok());
        EXPECT_FALSE(stream->sending()); // no flow asked for yet
        // VEXA subtype 2 from the bridge: 720p, 360p and 180p wanted.
        const uint8_t vexa[] = {0x82, 0xcc, 0x00, 0x03, 0, 0, 0, 1, 'V', 'E', 'X', 'A', 3, 0x13, 0x19, 0x1c};
        // All three entries carry the wanted bit 0x10, so the mask becomes 7, as the log line at
        // the end confirms. The request is handled on the loop, where the stream has to be
        // changed.
        channel.handleRtcp(vexa, sizeof vexa);
        EXPECT_TRUE(stream->sending());
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return layers[0].count() >= 10 && layers[2].count() >= 10; }));
    onLoop([&] { stream->stopAndReset(); });
    // Each quality type has half the width and height of the one before.
    const int sizes[3][2] = {{1280, 720}, {640, 360}, {320, 180}};
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(layers[q].width, sizes[q][0]);
        EXPECT_EQ(layers[q].height, sizes[q][1]);
        ASSERT_GE(layers[q].counters.size(), 10u);
        // Rising; the capturer may drop a frame when the encoder falls behind (it keeps the newest two).
        for (size_t f = 1; f < layers[q].counters.size(); ++f)
            EXPECT_GT(layers[q].counters[f], layers[q].counters[f - 1]);
    }
    EXPECT_TRUE(log.has(Log::INF, " Starting send stream for channel(id=1): flows_mask=7 ..."));
}

TEST_F(ViEStalledSendStream, TheFifthSilentTickRaisesTheNoPictureAlarm)
{
    onLoop([&] {
        stream = std::make_shared<SendStream>(1, &sink, nullptr);
        EXPECT_TRUE(stream->configure(settings).ok());
        // The ticks are called directly, without waiting for a timer. The stalled camera delivers
        // nothing, so each of them counts as silent, and four are not enough.
        for (int tick = 0; tick < 4; ++tick) stream->checkNoPicture();
    });
    EXPECT_EQ(log.countContaining("No picture alarm"), 0u);
    // The fifth silent tick in a row raises the alarm and starts the failback by itself, without a
    // call to captureFailback.
    onLoop([&] { stream->checkNoPicture(); });
    EXPECT_TRUE(log.has(Log::FLT, "No picture alarm for channel(id=1) with device(Test Pattern Camera) captured=0, "
                                  "skipped=0"));
    EXPECT_TRUE(log.has("Trying to find alternative capability to check"));
    // The failback restarted capture: the count starts again and one tick more raises nothing.
    onLoop([&] { stream->checkNoPicture(); });
    EXPECT_EQ(log.countContaining("No picture alarm"), 1u);
}

TEST_F(ViESendStream, EncoderParametersFollowTheProfiles)
{
    onLoop([&] { stream = std::make_shared<SendStream>(1, nullptr, nullptr); });
    EncoderParams p = stream->computeEncoderParams({1920, 1080, 30, PF_I420, 0}, false).value();
    EXPECT_EQ(p.width, 1280u); // the 720p profile in a conference
    EXPECT_EQ(p.maxBitrate, 700u);
    // The same capture with the second argument true keeps its full size; only the conference case
    // above is brought down to 1280.
    p = stream->computeEncoderParams({1920, 1080, 30, PF_I420, 0}, true).value();
    EXPECT_EQ(p.width, 1920u);
    // A rotation of 90 swaps the sides: 1280x720 is encoded as 720x1280.
    p = stream->computeEncoderParams({1280, 720, 30, PF_I420, 90}, false).value();
    EXPECT_EQ(p.width, 720u);
    EXPECT_EQ(p.height, 1280u);
}

TEST_F(ViESendStream, NdiCamerasGetTheirBitratesByTheDeviceFlagAndByTheirNameEachLogged)
{
    const struct {
        const char* name;
        bool flag;
        size_t lines;
    } cases[] = {{"NDI Studio", false, 1}, {"ndi studio", false, 0}, {"ndi studio", true, 1}, {"NDI Studio", true, 2}};
    // The name is matched with its case, so "ndi studio" alone has no effect. The flag and the
    // name are tested independently and each writes a line, so two lines come when both apply.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.flag ? " flagged" : ""));
        // Empties the log, so the count below belongs to this case only.
        log.take();
        SendStreamSettings named;
        named.device = Device("ndi-source", c.name);
        named.device.setFlag(c.flag);
        EncoderParams p;
        onLoop([&] {
            stream = std::make_shared<SendStream>(1, nullptr, nullptr);
            EXPECT_TRUE(stream->configure(named).ok()); // no capability: nothing is captured
            p = stream->computeEncoderParams({1280, 720, 30, PF_I420, 0}, false).value();
        });
        EXPECT_EQ(log.count("Improving bitrate for selected NDI camera(" + std::string(c.name) + ")"), c.lines);
        // The bitrate goes from 700 to 1500 for either reason, and having both raises it no
        // further.
        EXPECT_EQ(p.maxBitrate, c.lines ? 1500u : 700u);
        if (c.lines) {
            EXPECT_EQ(p.minBitrate, 1200u);
        }
        // Destroyed on the loop before the next case builds its own stream.
        onLoop([&] { stream.reset(); });
    }
}

namespace {

// What leaves the send stream: the SSRCs of the RTP packets it let through.
class Recording final : public Media::Streams::Transport {
public:
    bool SendRtp(const uint8_t* p, size_t n, const Media::Streams::PacketOptions&) override
    {
        // Packets come from the sending side while the test thread reads the totals, hence the
        // lock here and in the readers.
        std::lock_guard lock(mutex);
        // The SSRC is in bytes 8 to 11 of an RTP header, high byte first. A fixed header has 12
        // bytes, so anything shorter is counted but not read.
        if (n >= 12) ssrcs.insert(uint32_t(p[8]) << 24 | uint32_t(p[9]) << 16 | uint32_t(p[10]) << 8 | p[11]);
        ++packets;
        bytes += n;
        return true;
    }
    bool SendRtcp(const uint8_t*, size_t) override { return true; }
    std::set<uint32_t> seen()
    {
        std::lock_guard lock(mutex);
        // Returns a copy, so the caller can compare the set while more packets arrive.
        return ssrcs;
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return packets;
    }
    // Public, so a test can hold it and read packets and bytes as they were at one moment.
    std::mutex mutex;
    std::set<uint32_t> ssrcs;
    size_t packets = 0;
    size_t bytes = 0;
};

std::vector<uint8_t> rtpWithSsrc(uint32_t ssrc)
{
    // The smallest packet the filter needs: a 12-byte header with version 2 and payload type 120,
    // then 8 zero bytes of payload.
    std::vector<uint8_t> p(20, 0);
    p[0] = 0x80;
    p[1] = 120;
    // Written with the high byte first: for i = 0 the shift is 24 and the top byte lands at index
    // 8.
    for (int i = 0; i < 4; ++i) p[8 + i] = uint8_t(ssrc >> (24 - 8 * i));
    return p;
}

// A still picture as the call code hands it over: a shared block with its format and size.
class FrameBufferForTests final : public FrameBuffer {
public:
    // Opens up the setters of the base class; the block is moved in, so no second reference is
    // left with the caller's argument.
    void set(Block block, uint32_t format, uint32_t width, uint32_t height)
    {
        setBlock(std::move(block));
        m_format = format;
        m_width = width;
        m_height = height;
    }
};

class Swallow final : public CaptureCallback {
public:
    bool process(Media::Video::VideoFrame&) override
    {
        ++calls;
        // False means that the frame goes no further, neither to the sink nor to the encoder.
        return false;
    }
    std::atomic<int> calls{0};
};

// A frame processor that hands on a 1280x720 picture tagged as turned by 180 degrees: its luma is
// 16 in the top half and 235 in the bottom half.
class TurnedPicture final : public CaptureCallback {
public:
    TurnedPicture() : m_picture(Media::Video::I420Buffer::Create(1280, 720))
    {
        // Filled row by row, because the stride may be larger than the 1280 visible bytes. Only
        // the luma is set, as nothing else is looked at.
        for (int row = 0; row < 720; ++row)
            std::memset(m_picture->mutableY() + size_t(row) * size_t(m_picture->strideY()), row < 360 ? 16 : 235, 1280);
    }
    bool process(Media::Video::VideoFrame& frame) override
    {
        // The camera's picture is replaced while the rest of the frame, such as its timestamp, is
        // left alone. One buffer serves every frame and is not written again after the
        // constructor.
        frame.buffer = m_picture;
        frame.rotation = Media::Video::VideoRotation::kRotation180;
        return true;
    }

private:
    Media::Video::I420Buffer::Ptr m_picture;
};

// The encoder's place: what the last frame handed to it looked like.
class EncoderSink final : public Media::Video::VideoSinkInterface {
public:
    void OnFrame(const Media::Video::VideoFrame& frame) override
    {
        rotation = int(frame.rotation);
        // The first luma byte tells which half is on top: 16 for the picture as drawn, 235 once it
        // has been turned by 180 degrees. -1 stands for a frame without a buffer.
        topLuma = frame.buffer ? frame.buffer->dataY()[0] : -1;
        timestamped = frame.timestamp_us != 0;
        // Counted last, so the other values are in place when a test sees the count rise.
        ++frames;
    }
    std::atomic<int> frames{0}, rotation{-1}, topLuma{-1};
    std::atomic<bool> timestamped{false};
};

} // namespace

namespace {

class ViESendingStream : public ViESendStream {
protected:
    // The test camera sent by owner 5 in the layers of flows.
    void sendTestCamera(Media::Streams::Call& call, Media::Streams::Transport& wire, int32_t flows)
    {
        // The stream keeps pointers to the call and the wire, which the test owns, so a test
        // declares both and then a StreamReset before it calls this.
        settings.ownerId = 5;
        settings.call = &call;
        settings.transport = &wire;
        onLoop([&] {
            stream = std::make_shared<SendStream>(1, nullptr, nullptr);
            EXPECT_TRUE(stream->configure(settings).ok());
            // Each bit of flows turns on the quality type of that number: 5 is 0b101, types 0 and
            // 2, which are the largest and the smallest picture.
            EXPECT_TRUE(stream->setEnabledFlows(flows).ok());
        });
    }
    // The test camera sent by owner 5 in the top layer, its pictures previewed into the sink.
    void sendPreviewedTopLayer(Media::Streams::Call& call, Recording& wire)
    {
        settings.ownerId = 5;
        settings.call = &call;
        settings.transport = &wire;
        onLoop([&] {
            stream = std::make_shared<SendStream>(1, &sink, nullptr);
            EXPECT_TRUE(stream->configure(settings).ok());
            EXPECT_TRUE(stream->setEnabledFlows(1).ok());
        });
        // The first packet proves that sending runs before the test goes on. A failed assertion
        // here leaves only this helper, and the calling test continues.
        ASSERT_TRUE(TestSupport::waitFor([&] { return wire.count() > 0; }));
    }
};

} // namespace

TEST_F(ViESendStream, OnlyPacketsCarryingTheOwnerIdLeave)
{
    Recording wire;
    // Drops the camera the fixture had set, so no captured video mixes with the two packets made
    // by hand.
    settings = SendStreamSettings{};
    settings.ownerId = 5;
    settings.transport = &wire;
    onLoop([&] {
        stream = std::make_shared<SendStream>(1, nullptr, nullptr);
        EXPECT_TRUE(stream->configure(settings).ok());
    });
    const uint32_t own = SendStream::layerSsrc(0, 5);
    EXPECT_EQ(own, 0x05000030u); // the byte 5 first, 0x30 last
    auto ok = rtpWithSsrc(own);
    // Flipping the lowest bit gives 0x05000031, which is 0x31000005 with the bytes back in order.
    // The 3 on top is still right, but the owner under it is no longer 5.
    auto other = rtpWithSsrc(own ^ 1);
    EXPECT_TRUE(stream->SendRtp(ok.data(), ok.size(), {}));
    // A dropped packet is also reported as sent, so the caller cannot tell; only the log and the
    // wire show it.
    EXPECT_TRUE(stream->SendRtp(other.data(), other.size(), {}));
    EXPECT_EQ(wire.seen(), (std::set<uint32_t>{own}));
    EXPECT_TRUE(log.has(Log::FLT, "Drop video packet(ssrc=0x5000031) - unknown SSRC"));
}

TEST_F(ViESendingStream, FlowsFiveSendTheSmallestAndTheTopLayerOnly)
{
    auto call = Media::Streams::Call::Create({});
    Recording wire;
    StreamReset reset{stream};
    sendTestCamera(*call, wire, 5);
    // Waits for two different SSRCs; the exact comparison after the stop then shows that the
    // middle layer was not among them.
    ASSERT_TRUE(TestSupport::waitFor([&] { return wire.seen().size() >= 2; }));
    onLoop([&] { stream->stopAndReset(); });
    EXPECT_EQ(wire.seen(), (std::set<uint32_t>{SendStream::layerSsrc(2, 5), SendStream::layerSsrc(0, 5)}));
    EXPECT_TRUE(log.has(Log::INF, " Starting send stream for channel(id=1): flows_mask=5 ..."));
}

TEST_F(ViESendStream, AScaledCameraReconfiguresTheEncoderOnceToWhatArrives)
{
    struct Case {
        float scale;
        const char* mismatch;
        const char* reconfigure;
        uint32_t width, height;
    };
    const Case cases[] = {
        {0.5f, "Found capturing mismatch: got(640,360) instead of (1280,720)",
         "Reconfiguring encoder with resolution(640,360)", 640, 360},
        // A quarter: the capturer gives half, the send stream halves it again.
        {0.25f, "Found capturing mismatch: got(320,180) instead of (1280,720)",
         "Reconfiguring encoder with resolution(320,180)", 320, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        log.take();
        // The camera still runs at 1280x720. Only the pictures behind it get smaller, which is the
        // mismatch the stream has to notice.
        settings.captureScale = c.scale;
        onLoop([&] {
            stream = std::make_shared<SendStream>(1, &sink, nullptr);
            EXPECT_TRUE(stream->configure(settings).ok());
        });
        ASSERT_TRUE(TestSupport::waitFor([&] { return sink.frames >= 3; }));
        // At least three frames of the wrong size have passed, yet the mismatch is reported once,
        // because the expected size is corrected by the first.
        EXPECT_EQ(log.countContaining("Found capturing mismatch"), 1u);
        EXPECT_TRUE(log.has(Log::FLT, c.mismatch));
        EXPECT_TRUE(log.has(Log::EVT, c.reconfigure));
        EXPECT_EQ(stream->encoderParams().width, c.width);
        EXPECT_EQ(stream->encoderParams().height, c.height);
        onLoop([&] {
            // Stopped before the counter is cleared below, so no late frame of this case counts
            // for the next one.
            stream->stopAndReset();
            stream.reset();
        });
        sink.frames = 0;
    }
}

TEST_F(ViESendStream, AResetStreamCapturesAtFullSizeAgain)
{
    // Configured at half scale, reset, then configured at full scale: the capturer scales no more.
    settings.captureScale = 0.5f;
    onLoop([&] {
        stream = std::make_shared<SendStream>(1, &sink, nullptr);
        EXPECT_TRUE(stream->configure(settings).ok());
    });
    // Waits until the encoder has followed to 640, which proves that the half scale was in effect
    // before the reset takes it away.
    ASSERT_TRUE(TestSupport::waitFor([&] { return stream->encoderParams().width == 640u; }));
    onLoop([&] { stream->stopAndReset(); });
    // Cleared together with the frame count, since the first configuration logged a mismatch of
    // its own.
    log.take();
    sink.frames = 0;
    settings.captureScale = 1.0f;
    onLoop([&] { EXPECT_TRUE(stream->configure(settings).ok()); });
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.frames >= 3; }));
    EXPECT_EQ(sink.width, 1280);
    // Full-size pictures match the capability, so a scale left over from before the reset would
    // show here as a mismatch.
    EXPECT_EQ(log.countContaining("Found capturing mismatch"), 0u);
    EXPECT_EQ(stream->encoderParams().width, 1280u);
    onLoop([&] { stream->stopAndReset(); });
}

TEST_F(ViESendStream, SwallowedFramesCountAndRaiseNoAlarm)
{
    auto swallow = RefObj::Ptr<Swallow>::adopt(new Swallow());
    // The test's pointer and the one in the settings share one object.
    settings.captureCallback = CaptureCallback::Ptr(swallow.get());
    onLoop([&] {
        stream = std::make_shared<SendStream>(1, &sink, nullptr);
        EXPECT_TRUE(stream->configure(settings).ok());
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return stream->framesSkipped() >= 3; }));
    onLoop([&] {
        // Five silent ticks would raise the alarm with a stalled camera. Here the frames do arrive
        // and are only swallowed, so the camera is not taken for dead.
        for (int tick = 0; tick < 5; ++tick) stream->checkNoPicture();
    });
    EXPECT_EQ(sink.frames, 0);
    // Received is read first and both counters only grow, so skipped could catch up only if it
    // counted frames that had not been received.
    EXPECT_GE(stream->framesReceived(), stream->framesSkipped());
    EXPECT_EQ(log.countContaining("No picture alarm"), 0u);
    onLoop([&] { stream->stopAndReset(); });
}

TEST_F(ViESendStream, AnEncoderThatWantsUprightPicturesGetsTurnedFramesTurned)
{
    struct Case {
        bool rotationApplied;
        int rotation, topLuma;
    };
    // With upright pictures wanted, the stream turns the pixels and clears the tag, so the bright
    // bottom half arrives on top. Otherwise the tag of 180 stays and the pixels are as drawn.
    for (const Case c : {Case{true, 0, 235}, Case{false, 180, 16}}) {
        SCOPED_TRACE(c.rotationApplied);
        EncoderSink encoder;
        settings.captureCallback = CaptureCallback::Ptr::adopt(new TurnedPicture());
        onLoop([&] {
            stream = std::make_shared<SendStream>(1, nullptr, nullptr);
            Media::Video::VideoSinkWants wants;
            wants.rotation_applied = c.rotationApplied;
            stream->AddOrUpdateSink(&encoder, wants); // before capture starts: no frame runs yet
            EXPECT_TRUE(stream->configure(settings).ok());
        });
        ASSERT_TRUE(TestSupport::waitFor([&] { return encoder.frames >= 3; }));
        // The stream holds a bare pointer to the encoder sink of this round, so it is destroyed
        // before that sink goes out of scope.
        onLoop([&] {
            stream->stopAndReset();
            stream.reset();
        });
        EXPECT_EQ(encoder.rotation, c.rotation);
        EXPECT_EQ(encoder.topLuma, c.topLuma);
        // The processor replaced the picture and its rotation, and the turning may build a new
        // frame; the timestamp has to survive both.
        EXPECT_TRUE(encoder.timestamped);
    }
}

TEST_F(ViESendStream, SendQualityFollowsTheEncodedSizeAndIsToldOnChangesOnly)
{
    std::vector<int32_t> told;
    // told is written on the loop and read by the test thread only after onLoop has returned, so
    // it needs no lock.
    onLoop([&] { stream = std::make_shared<SendStream>(1, nullptr, nullptr, [&](int32_t q) { told.push_back(q); }); });
    const struct {
        uint32_t width, height;
        int32_t quality;
    } cases[] = {{1280, 720, 0}, {1920, 1080, 0}, {640, 480, 1}, {640, 360, 1}, {320, 240, 2}, {0, 0, -1}};
    // Six sizes give only four changes: 1920x1080 stays at 0 like 1280x720, and 640x360 at 1 like
    // 640x480. An encoder without a size has quality -1.
    for (const auto& c : cases) {
        onLoop([&] { EXPECT_TRUE(stream->reconfigureEncoder(c.width, c.height, 0).ok()); });
        EXPECT_EQ(stream->sendQuality(), c.quality) << c.width << "x" << c.height;
    }
    EXPECT_EQ(told, (std::vector<int32_t>{0, 1, 2, -1}));
    // After stop-and-reset a late reconfiguration changes nothing.
    onLoop([&] {
        stream->stopAndReset();
        // The late call is reported as a success although it is skipped, so whoever posted it has
        // no error to handle.
        EXPECT_TRUE(stream->reconfigureEncoder(640, 360, 0).ok());
    });
    EXPECT_TRUE(log.has(Log::WRN, "Skipping encoder reconfigure"));
    EXPECT_EQ(stream->sendQuality(), -1);
}

TEST_F(ViESendingStream, CaptureStatisticsNeverRiseAlongThePath)
{
    auto call = Media::Streams::Call::Create({});
    Recording wire;
    StreamReset reset{stream};
    sendTestCamera(*call, wire, 7);
    // All three layers have to be running, or their records could still be empty when they are
    // read.
    ASSERT_TRUE(TestSupport::waitFor([&] { return wire.seen().size() == 3; }));
    std::array<StreamStats, 3> send{};
    CaptureStats capture;
    // The rates need more than a second of frames.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        // Both records are cleared before each poll, so a value left from an earlier round cannot
        // satisfy the check.
        send = {};
        capture = {};
        onLoop([&] { stream->captureStats(send, capture); });
        return capture.sourceRate > 0 && capture.postEncodingRate > 0;
    }));
    onLoop([&] { stream->stopAndReset(); });
    EXPECT_EQ(capture.source.width, 1280u);
    EXPECT_GT(capture.sourceRate, 0);
    // A stage can pass on no more frames than it was given, so the rates may only fall or stay
    // equal from camera to encoder output.
    EXPECT_LE(capture.preEncodingRate, capture.sourceRate);
    EXPECT_LE(capture.postEncodingRate, capture.preEncodingRate);
    // Each layer in the record of its quality type.
    EXPECT_EQ(send[0].ssrc, SendStream::layerSsrc(0, 5));
    EXPECT_EQ(send[1].width, 640u);
    EXPECT_EQ(send[2].height, 180u);
    EXPECT_GT(send[2].packets, 0u);
    EXPECT_GE(send[0].keyFrames, 1u);
}

TEST_F(ViESendStream, AnExternalStillPictureIsShownAndPushedAgainEveryTick)
{
    // I420 needs one and a half bytes per pixel: 320 * 180 * 3 / 2 is 86400 bytes, filled with a
    // uniform grey.
    auto picture = std::make_shared<std::vector<uint8_t>>(320 * 180 * 3 / 2, 0x80);
    settings = SendStreamSettings{};
    settings.external = true;
    settings.externalCapability = {320, 180, 30, PF_I420, 0};
    FrameBufferForTests still;
    still.set(picture, PF_I420, 320, 180);
    settings.stillFrame = still;
    onLoop([&] {
        stream = std::make_shared<SendStream>(1, &sink, nullptr);
        EXPECT_TRUE(stream->configure(settings).ok());
    });
    // The push at the start may come before the capturer's worker runs (dropped); each tick pushes again.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        // The same tick that watches for a silent camera pushes the still picture again, so it is
        // called in each round of the wait.
        onLoop([&] { stream->checkNoPicture(); });
        return sink.frames >= 1;
    }));
    const int shown = sink.frames;
    onLoop([&] { stream->checkNoPicture(); });
    // One more frame after another tick shows that the picture is repeated and not merely shown
    // once.
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.frames > shown; }));
    EXPECT_EQ(sink.width, 320);
    EXPECT_TRUE(log.has(Log::INF, " External capture module for channel(id=1) has been created"));
    // No camera is involved, yet the quality still follows the size: 320x180 is type 2.
    EXPECT_EQ(stream->sendQuality(), 2);
    onLoop([&] { stream->stopAndReset(); });
    EXPECT_TRUE(log.has(Log::INF, " Stopping external capture module ..."));
}

TEST_F(ViESendStream, PeerToPeerCodecFromTheOverrideIsSentInThatCodec)
{
    const struct {
        const char* override;
        uint32_t codec;
        int payloadType;
        Media::Video::VideoCodecType type;
    } cases[] = {
        {"VP9_HD", CODEC_VP9, 121, Media::Video::VideoCodecType::kVP9},
        {"H264_HD", CODEC_H264, 122, Media::Video::VideoCodecType::kH264},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override);
        // Goes on with the next codec instead of skipping the test, so a build that lacks one of
        // them still checks the other.
        if (!Media::Video::videoCodecAvailable(c.type)) continue;
        // Has to be set before configure, which reads the override; it is renewed for each round.
        ScopedEnv codec{"ZN_P2P_CODEC", c.override};
        auto call = Media::Streams::Call::Create({});
        auto peer = Media::Streams::Call::Create({});
        Direct wire(*peer);
        // Matters only when an assertion ends the round early. On the normal way the stream is
        // already gone and this does nothing.
        StreamReset reset{stream};
        Layer top;
        Media::Video::VideoReceiveStream::Config rc;
        // One receive stream is enough, because only flow 0, the top layer, is enabled below.
        rc.rtp.remote_ssrc = SendStream::layerSsrc(0, 5);
        rc.rtp.payload_type = c.payloadType;
        // The receiver has to be told the codec and the payload type, as nothing is negotiated
        // between the two calls.
        rc.codec = c.type;
        rc.renderer = &top;
        auto* receive = peer->CreateVideoReceiveStream(rc);
        receive->Start();
        settings.ownerId = 5;
        settings.call = call.get();
        settings.transport = &wire;
        settings.p2p = true;
        onLoop([&] {
            stream = std::make_shared<SendStream>(1, nullptr, nullptr);
            EXPECT_TRUE(stream->configure(settings).ok());
            EXPECT_TRUE(stream->setEnabledFlows(1).ok());
        });
        EXPECT_EQ(stream->encoderParams().codec, c.codec);
        ASSERT_TRUE(TestSupport::waitFor([&] { return top.count() >= 10; }));
        onLoop([&] {
            stream->stopAndReset();
            stream.reset();
        });
        EXPECT_EQ(top.width, 1280);
        // Zero here means that the packets were split in a way the receiver for this codec
        // understands throughout.
        EXPECT_EQ(receive->GetStats().bad_packets, 0u);
        // The peer's receive stream still runs at this point, so the counters are read under the
        // layer's lock.
        std::lock_guard lock(top.mutex);
        for (size_t f = 1; f < top.counters.size(); ++f) EXPECT_GT(top.counters[f], top.counters[f - 1]);
    }
}

TEST_F(ViESendStream, PeerToPeerTakesTheOverrideSizeOrTheLargestOfferedBelowIt)
{
    const struct {
        const char* override;
        uint32_t width, height;
        const char* warning; // empty: none
    } cases[] = {
        {"VP8_HD", 1280, 720, ""},
        {"VP8_VGA", 640, 360, "Can't find exact capability(640x480) for P2P, closest found is 640x360"},
        {"VP8_FHD", 1280, 720, "Can't find exact capability(1920x1080) for P2P, closest found is 1280x720"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override);
        log.take();
        ScopedEnv codec{"ZN_P2P_CODEC", c.override};
        settings.p2p = true;
        onLoop([&] {
            stream = std::make_shared<SendStream>(1, nullptr, nullptr);
            EXPECT_TRUE(stream->configure(settings).ok());
        });
        // The camera offers no 640x480, so VGA falls back to 640x360, and 1920x1080 is beyond its
        // largest size of 1280x720. The rate stays at 30 in each case.
        EXPECT_EQ(stream->captureCapability().width, c.width);
        EXPECT_EQ(stream->captureCapability().height, c.height);
        EXPECT_EQ(stream->captureCapability().rate, 30u);
        // An empty warning string stands for the exact match, where the line must not appear.
        EXPECT_EQ(log.countContaining("Can't find exact capability"), *c.warning ? 1u : 0u);
        if (*c.warning) {
            EXPECT_TRUE(log.has(Log::WRN, c.warning));
        }
        onLoop([&] {
            stream->stopAndReset();
            stream.reset();
        });
    }
}

TEST_F(ViESendingStream, OnlyARotationRestartsCaptureButNotSending)
{
    auto call = Media::Streams::Call::Create({});
    Recording wire;
    StreamReset reset{stream};
    sendTestCamera(*call, wire, 1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !wire.seen().empty(); }));
    // The one field that changes. The camera has to be started again for it, while the layers and
    // SSRCs stay as they are.
    settings.capability.rotation = 90;
    onLoop([&] { EXPECT_TRUE(stream->configure(settings).ok()); });
    EXPECT_TRUE(stream->sending());
    EXPECT_EQ(stream->encoderParams().width, 720u); // turned
    EXPECT_EQ(log.countContaining(" Starting capture module (device="), 2u);
    // Still a single start of sending, so the receivers keep their streams across the change.
    EXPECT_EQ(log.countContaining(" Starting send stream for channel"), 1u);
    onLoop([&] { stream->stopAndReset(); });
}

TEST_F(ViESendingStream, AReconfigurationPostedBeforeAConfigurationIsVoided)
{
    auto call = Media::Streams::Call::Create({});
    Recording wire;
    StreamReset reset{stream};
    sendTestCamera(*call, wire, 1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !wire.seen().empty(); }));
    onLoop([&] {
        // Half the size: the next frame posts a reconfiguration for 640x360, which runs only after
        // this task, when the camera has been configured anew at full scale and turned.
        settings.captureScale = 0.5f;
        EXPECT_TRUE(stream->configure(settings).ok());
        // The wait blocks the loop, which holds back the posted reconfiguration. The mismatch line
        // comes from the capture side and not from the loop, so it can still appear.
        EXPECT_TRUE(TestSupport::waitFor([&] {
            return log.has(Log::FLT, "Found capturing mismatch: got(640,360) instead of (1280,720)");
        }));
        settings.captureScale = 1.0f;
        settings.capability.rotation = 90;
        // This configuration makes the waiting reconfiguration stale: applied now, its 640x360
        // would overwrite the turned size of 720x1280.
        EXPECT_TRUE(stream->configure(settings).ok());
    });
    // An empty task runs behind what was queued before it, so the stale reconfiguration has had
    // its turn when this returns.
    onLoop([] {});
    EXPECT_EQ(log.countContaining("Reconfiguring encoder"), 0u);
    EXPECT_EQ(log.countContaining(" Starting send stream for channel"), 1u);
    EXPECT_EQ(stream->encoderParams().width, 720u);
    size_t before;
    {
        std::lock_guard lock(wire.mutex);
        before = wire.packets;
    }
    ASSERT_TRUE(TestSupport::waitFor([&] {
        std::lock_guard lock(wire.mutex);
        // Twenty further packets show that the encoder goes on after the second configuration and
        // did not just finish what it had.
        return wire.packets > before + 20;
    }));
    onLoop([&] { stream->stopAndReset(); });
}

TEST_F(ViESendingStream, APausedStreamPreviewsItsPicturesButHandsNoneToTheEncoder)
{
    auto call = Media::Streams::Call::Create({});
    Recording wire;
    StreamReset reset{stream};
    sendPreviewedTopLayer(*call, wire);
    // The encoder sends within the frame's hand-over: once the pause is stored, nothing more leaves.
    onLoop([&] { stream->setSendPaused(true); });
    const size_t sent = wire.count();
    // Pausing affects only the encoder's share, so the preview has to go on counting from here.
    const int previewed = sink.frames;
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.frames >= previewed + 5; }));
    // Five more pictures have been previewed in the meantime without a single packet.
    EXPECT_EQ(wire.count(), sent);
    onLoop([&] { stream->setSendPaused(false); });
    // Sending resumes by itself once the pause is lifted, without a new configuration.
    ASSERT_TRUE(TestSupport::waitFor([&] { return wire.count() > sent; }));
    onLoop([&] { stream->stopAndReset(); });
}

TEST_F(ViESendingStream, ALayersStatisticsCountWholePacketsAndWhatItsReceiversReport)
{
    auto call = Media::Streams::Call::Create({});
    Recording wire;
    StreamReset reset{stream};
    sendPreviewedTopLayer(*call, wire);
    onLoop([&] { stream->setSendPaused(true); }); // the counts hold still
    std::array<StreamStats, 3> layers{};
    CaptureStats capture;
    onLoop([&] { stream->captureStats(layers, capture); });
    {
        std::lock_guard lock(wire.mutex);
        // Compared for equality, which is possible only because the pause has stopped the traffic;
        // the lock keeps packets and bytes together.
        EXPECT_EQ(layers[QT_720P].packets, wire.packets);
        EXPECT_EQ(layers[QT_720P].bytes, wire.bytes); // headers included, as they left
        EXPECT_EQ(layers[QT_720P].bitrateBps, wire.bytes * 8); // the first tick counts from 0
    }
    Media::RTP::RtcpPacket report;
    report.senderSsrc = 0x1234;
    Media::RTP::ReportBlock block;
    // The report names the SSRC of the top layer, and that is how its numbers find their way into
    // the record for that quality type.
    block.ssrc = SendStream::layerSsrc(0, 5);
    block.fractionLost = 255;
    block.cumulativeLost = 7;
    block.jitter = 90;
    report.reportBlocks.push_back(block);
    const auto rr = report.serialize();
    // Delivered to the sending call itself, in place of the receiver that would normally report
    // back.
    call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, rr.data(), rr.size(), -1);
    // The report shows up with the next collection, so the statistics are taken a second time.
    onLoop([&] { stream->captureStats(layers, capture); });
    EXPECT_EQ(layers[QT_720P].fractionLost, 255u); // the report's byte as written
    EXPECT_EQ(layers[QT_720P].packetsLost, 7u);
    EXPECT_EQ(layers[QT_720P].jitter, 90u);
    onLoop([&] { stream->stopAndReset(); });
}

TEST_F(ViESendingStream, TheEncoderStreamIsBuiltFromTheLayersAndFedAsItsSource)
{
    auto call = Media::Streams::Call::Create({});
    Recording wire;
    StreamReset reset{stream};
    sendTestCamera(*call, wire, 7);
    ASSERT_TRUE(TestSupport::waitFor([&] { return wire.seen().size() >= 3; })); // frames reach the encoder
    onLoop([&] {
        Media::Video::VideoSendStream* encoder = stream->encoderStream();
        // A failed assertion leaves only this lambda and so skips the stop at its end; the
        // StreamReset above then cleans up.
        ASSERT_NE(encoder, nullptr);
        const auto& rtp = encoder->GetConfig().rtp;
        EXPECT_EQ(rtp.payload_type, 120);
        EXPECT_EQ(rtp.payload_name, "VP8");
        EXPECT_EQ(rtp.nack_history_ms, 5000);
        EXPECT_EQ(rtp.max_packet_size, 1200u);
        // The engine's own factories, lent.
        ASSERT_NE(Engine::instance()->videoEncoderFactory(), nullptr);
        ASSERT_NE(Engine::instance()->bitrateAllocatorFactory(), nullptr);
        // Pointer equality shows that the encoder uses the engine's factory and not one of its
        // own, so the engine has to outlive the stream.
        EXPECT_EQ(encoder->GetConfig().encoder_factory, Engine::instance()->videoEncoderFactory());
        EXPECT_EQ(encoder->GetConfig().bitrate_allocator_factory, Engine::instance()->bitrateAllocatorFactory());
        EXPECT_EQ(encoder->degradationPreference(), Media::Video::DegradationPreference::DISABLED);
        const auto config = encoder->encoderConfig();
        EXPECT_TRUE(config.video_stream_factory);
        EXPECT_EQ(config.sdp_format_name, "VP8");
        EXPECT_EQ(config.content_type, Media::Video::VideoContentType::kRealtimeVideo);
        EXPECT_EQ(config.max_bitrate_bps, 2 * (700 + 400 + 240)); // the kbps sum doubled, as it stands
        EXPECT_EQ(config.number_of_streams, 3u);
        // Smallest first: size, minimum, target and maximum (bps), quantizer ceiling, priority.
        const int expected[3][5] = {
            {320, 180, 120000, 240000, 240000}, {640, 360, 250000, 400000, 400000}, {1280, 720, 500000, 700000, 700000}};
        // The order is the reverse of the quality types: index 0 is the smallest picture here,
        // whereas type 0 is the 1280x720 one.
        const auto layers = encoder->layers();
        ASSERT_EQ(layers.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(layers[i].width, expected[i][0]);
            EXPECT_EQ(layers[i].height, expected[i][1]);
            EXPECT_EQ(layers[i].min_bitrate_bps, expected[i][2]);
            // Target and maximum are equal in each layer, the profile's kilobits times 1000: 240,
            // 400 and 700.
            EXPECT_EQ(layers[i].target_bitrate_bps, expected[i][3]);
            EXPECT_EQ(layers[i].max_bitrate_bps, expected[i][4]);
            EXPECT_EQ(layers[i].max_qp, 56);
            EXPECT_EQ(layers[i].bitrate_priority, 1.0);
            EXPECT_TRUE(layers[i].active);
        }
        // Done in the same task, after the last use of the encoder pointer, which belongs to the
        // stream's running state.
        stream->stopAndReset();
    });
}
