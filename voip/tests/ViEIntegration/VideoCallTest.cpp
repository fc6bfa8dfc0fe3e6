// A call's video end to end on loopback: the call code selects the test camera through the video
// facade, the session's video channel (made by the media engine factory, held by the dispatcher)
// sends through the bridge transport to devservice's conference bridge, the bridge asks for three
// flows, and the far participant decodes each layer to the moving pattern; a far participant's
// stream addressed to one of our slots comes back through the bridge into that slot's render frame.
#include "../../../media/tests/PatternLayer.h"
#include "../MediaTestSupport/LoopThread.h"
#include "../ViETestSupport/QuietAgent.h"
#include "DevService/Media/ConferenceBridge.h"
#include "MTE/DualRTPTransport.h"
#include "MediaDispatcher.h"
#include "MediaEngineFactory.h"
#include "MediaInstall.h"
#include "OLCManager.h"
#include "SBCInfo.h"
#include "ViE/Channel.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"
#include "ViE/SendStream.h"
#include "ViE/VideoEngine.h"
#include "VoIPSession.h"

#include "Media/Streams/Call.h"
#include "Media/Video/TestPattern.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <vector>

namespace {

using DevService::Media::ConferenceBridge;
using TestSupport::waitFor;

using Layer = MediaTest::PatternLayer;

// The far participant: its bridge transport hands the relayed RTP to a media-layer call with one
// receive stream per layer of the sender.
class FarSide final : public qv::MTE::RTPAgent {
public:
    FarSide(MediaTest::LoopThread& loop, uint32_t sid, uint32_t mediaKey, uint32_t senderSid)
        : loop(loop), sbc(std::make_shared<qv::SBCInfo>()), call(Media::Streams::Call::Create({}))
    {
        sbc->sid = sid;
        sbc->mediaKey = mediaKey;
        for (int q = 0; q < 3; ++q) {
            Media::Video::VideoReceiveStream::Config rc;
            rc.rtp.remote_ssrc = qv::ViE::SendStream::layerSsrc(q, senderSid);
            rc.rtp.payload_type = 120;
            rc.renderer = &layers[q];
            call->CreateVideoReceiveStream(rc)->Start();
        }
        transport = loop.run([&] {
            return qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbc, this, nullptr,
                                                                                       8));
        });
    }
    ~FarSide() override
    {
        loop.run([&] {
            transport->close();
            transport = nullptr;
        });
    }
    void onRTPPacket(const uint8_t* data, uint32_t length) override
    {
        call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, data, length, -1);
    }
    void onRTCPPacket(const uint8_t*, uint32_t) override {}

    // Sends the moving pattern at 640x360 as one more stream with the given SSRC.
    void startSending(uint32_t ssrc)
    {
        Media::Video::VideoSendStream::Config config;
        config.rtp.ssrcs = {ssrc};
        config.rtp.payload_type = 120;
        config.send_transport = &transport->adapter();
        Media::Video::VideoSendStream::EncoderConfig encoder;
        encoder.streams.push_back({640, 360, 30, 800000, true});
        senders.push_back(call->CreateVideoSendStream(config, encoder));
        senders.back()->Start();
    }
    void sendFrame(uint32_t number)
    {
        Media::Video::VideoFrame frame;
        frame.buffer = Media::Video::TestPattern::Draw(640, 360, number);
        frame.timestamp_us = int64_t(number) * 33333;
        for (auto* sender : senders) sender->OnFrame(frame);
    }

    MediaTest::LoopThread& loop;
    std::shared_ptr<qv::SBCInfo> sbc;
    Layer layers[3]; // quality types 0, 1, 2
    std::unique_ptr<Media::Streams::Call> call;
    std::vector<Media::Video::VideoSendStream*> senders;
    qv::MTE::DualRTPTransport::Ptr transport;
};

uint16_t counterOf(const qv::ViE::Frame& frame)
{
    return frame.picture() ? Media::Video::TestPattern::ReadCounter(*frame.picture()).value_or(0xffff) : 0xffff;
}

// Records the capture-device failures and overuse masks the channel reports.
class FailureAgent final : public ViETest::QuietAgent {
public:
    void onStartCaptureDeviceFailure(const qv::ViE::Device&, const qv::ViE::DevCapability&, bool flag) override
    {
        std::lock_guard lock(mutex);
        failures.push_back(flag);
    }
    void onVideoOveruseDetected(uint32_t sources) override
    {
        std::lock_guard lock(mutex);
        overuse.push_back(sources);
    }
    std::vector<bool> list()
    {
        std::lock_guard lock(mutex);
        return failures;
    }
    std::vector<uint32_t> masks()
    {
        std::lock_guard lock(mutex);
        return overuse;
    }
    std::mutex mutex;
    std::vector<bool> failures;
    std::vector<uint32_t> overuse;
};

// Records the slot streams the channel reports.
class StreamsAgent final : public ViETest::QuietAgent {
public:
    void onVideoStreamsChanged(const std::map<uint32_t, uint32_t>& s, uint32_t m) override
    {
        std::lock_guard lock(mutex);
        streams = s;
        mask = m;
        ++count;
    }
    size_t reports()
    {
        std::lock_guard lock(mutex);
        return count;
    }
    std::mutex mutex;
    std::map<uint32_t, uint32_t> streams;
    uint32_t mask = 0;
    size_t count = 0;
};

class VideoCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::ViE::Factory::resetForTests();
        qv::ViE::Engine::startup({});
        ASSERT_TRUE(qv::ViE::Engine::instance()->ready());
        qv::OLCManager::instance().setDispatcherFactory(qv::mediaDispatcherFactory(loop.loop));
        session = qv::OLCManager::instance().createSession(nullptr);
        std::lock_guard lock(session->sbcInfo()->lock);
        session->sbcInfo()->sid = kSid;
        session->sbcInfo()->mediaKey = 77;
    }
    void TearDown() override
    {
        if (auto d = dispatcher()) d->stop();
        loop.run([] {});
        qv::OLCManager::instance().unregisterSession(nullptr, session);
        qv::OLCManager::instance().setDispatcherFactory(nullptr);
        session.reset();
        qv::ViE::Engine::shutdown();
        qv::ViE::Factory::resetForTests();
    }
    std::shared_ptr<qv::MediaDispatcher> dispatcher()
    {
        return std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::OLCManager::instance().getMediaDispatcher(session));
    }
    // The call's video media, as the media parameters make it when the offer gains video.
    std::shared_ptr<qv::ViE::Channel> addVideo()
    {
        auto engine = loop.run([&] { return qv::MediaEngineFactory::current()->createVideoChannel(loop.loop); });
        auto channel = std::dynamic_pointer_cast<qv::ViE::Channel>(engine);
        if (!channel) return nullptr;
        channel->setSession(session, session->sbcInfo());
        dispatcher()->addEngine(8, channel);
        loop.run([] {});
        return channel;
    }

    // The call's video with the test camera through the facade, sent to the bridge once it asked
    // for all three flows.
    std::shared_ptr<qv::ViE::Channel> startVideo(qv::VideoEngine& facade, uint16_t bridgePort)
    {
        auto channel = addVideo();
        if (!channel) return nullptr;
        facade.setCaptureDevice(qv::ViE::Device("test-pattern-camera", "Test Pattern Camera"),
                                {1280, 720, 30, qv::ViE::PF_I420, 0});
        facade.applySettings();
        dispatcher()->setupVideo({"127.0.0.1", bridgePort});
        // The camera runs before any flow is asked for.
        if (!waitFor([&] {
                return log.has(Log::EVT, "Updating confimed capture settings: (-1,Unknown) => (2,I420)") &&
                       bridge.view(kSid).rtcpPings > 0;
            }))
            return nullptr;
        // VEXA subtype 2 from the bridge: 720p, 360p and 180p wanted.
        const std::string vexa = {'\x82', '\xcc', 0, 3, 0, 0, 0, 1, 'V', 'E', 'X', 'A', 3, 0x13, 0x19, 0x1c};
        bridge.sendRaw(kSid, vexa, true);
        return channel;
    }
    // Runs fn on the video engine's loop and waits for it.
    static void onEngine(const std::function<void()>& fn)
    {
        std::promise<void> done;
        boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [&] {
            fn();
            done.set_value();
        });
        done.get_future().get();
    }

    static constexpr uint32_t kSid = 0x0123456;
    TestSupport::LogCapture log;
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    MediaTest::LoopThread loop;
    ConferenceBridge bridge;
    std::shared_ptr<qv::VoIPSession> session;
};

} // namespace

TEST_F(VideoCall, TheTestCameraReachesTheFarSideThroughTheFacadeInThreeLayers)
{
    const uint16_t portA = bridge.addParticipant("video", kSid, 77, {});
    const uint16_t portB = bridge.addParticipant("video", 0x654321, 78, {});
    FarSide far(loop, 0x654321, 78, kSid);
    loop.run([&] { far.transport->bridge().setDST("127.0.0.1", portB); });
    qv::VideoEngine facade(session);
    FailureAgent agent;
    facade.setAgent(&agent);
    auto channel = startVideo(facade, portA);
    ASSERT_TRUE(channel);
    EXPECT_EQ(dispatcher()->getEngine(8), channel);
    ASSERT_TRUE(waitFor([&] {
        return far.layers[0].count() >= 10 && far.layers[1].count() >= 10 && far.layers[2].count() >= 10;
    }));
    loop.run([&] { channel->stop(); });
    ASSERT_TRUE(waitFor([&] { return log.has(Log::INF, " Capture module for channel(id=1) has been stopped"); }));

    const int sizes[3][2] = {{1280, 720}, {640, 360}, {320, 180}};
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        Layer& layer = far.layers[q];
        std::lock_guard lock(layer.mutex);
        EXPECT_EQ(layer.width, sizes[q][0]);
        EXPECT_EQ(layer.height, sizes[q][1]);
        for (size_t f = 1; f < layer.counters.size(); ++f) EXPECT_GT(layer.counters[f], layer.counters[f - 1]);
    }
    EXPECT_TRUE(log.has(Log::EVT, " - capture device: [NONE] => [Test Pattern Camera]"));
    EXPECT_TRUE(log.has(Log::INF, " Starting send stream for channel(id=1): flows_mask=7 ..."));
    EXPECT_EQ(bridge.view(kSid).rtpRecvFail, 0u);
    EXPECT_TRUE(agent.list().empty());
}

TEST_F(VideoCall, ACameraThatCannotStartReachesTheAgentAndAChannelJoiningLaterTakesTheAppliedSettings)
{
    qv::VideoEngine facade(session);
    FailureAgent agent;
    facade.setAgent(&agent);
    facade.setCaptureDevice(qv::ViE::Device("/dev/video-gone", "Gone Camera"), {640, 480, 30, qv::ViE::PF_YUY2, 0});
    facade.applySettings(); // no video channel yet
    auto channel = addVideo();
    ASSERT_TRUE(channel);
    dispatcher()->setupVideo({"127.0.0.1", 9}); // the channel starts from the applied settings
    ASSERT_TRUE(waitFor([&] { return !agent.list().empty(); }));
    EXPECT_EQ(agent.list(), (std::vector<bool>{false}));
    EXPECT_TRUE(log.has(Log::FLT, "Channel(id=1) failed to setup video send stream: Video device (Gone Camera) has no "
                                  "capability(w=640, h=480, fps=30, fmt=YUY2, rot=0)"));
}

TEST_F(VideoCall, CaptureOveruseScalesTheCameraDownInStepsAndTheAgentHearsOfIt)
{
    const uint16_t port = bridge.addParticipant("video", kSid, 77, {});
    qv::VideoEngine facade(session);
    FailureAgent agent;
    facade.setAgent(&agent);
    auto channel = startVideo(facade, port);
    ASSERT_TRUE(channel);
    // The test ticks faster than the engine's second: capture handling waits until the rates are
    // known (more than a second of frames), or a tick without them would count as overuse.
    auto settings = channel->videoSettings();
    settings.captureOveruseHandling = false;
    channel->setVideoSettings(settings);
    ASSERT_TRUE(waitFor([&] { return bridge.view(kSid).rtpRecv > 0; }));
    ASSERT_TRUE(waitFor([&] {
        int32_t pre = -1;
        onEngine([&] {
            channel->onStatsTimer();
            pre = channel->stats().capture.preEncodingRate;
        });
        return pre > 0;
    }));
    // Switching the handling reports the capturer bit to the agent, on the service loop.
    ASSERT_TRUE(waitFor([&] {
        const auto masks = agent.masks();
        return !masks.empty() && (masks.back() & qv::ViE::OS_CAPTURER);
    }));
    settings.captureOveruseHandling = true;
    settings.captureOveruse = true; // half the frames count as lost before and after encoding
    channel->setVideoSettings(settings);
    ASSERT_TRUE(waitFor([&] {
        bool downscaled = false;
        onEngine([&] {
            channel->onStatsTimer();
            downscaled = log.has(Log::EVT, "Channel(id=1): capture scaling factor is 0.25") &&
                         log.has(Log::EVT, "Reconfiguring encoder with resolution(320,180)");
        });
        return downscaled;
    }));
    std::vector<std::string> scales;
    for (const auto& t : log.texts(Log::EVT))
        if (t.rfind("Channel(id=1): capture scaling factor is ", 0) == 0) scales.push_back(t.substr(41));
    EXPECT_EQ(scales, (std::vector<std::string>{"0.75", "0.5", "0.25"}));
    EXPECT_TRUE(log.has(Log::EVT, "Force capture overuse is enabled"));
    EXPECT_TRUE(log.has(Log::EVT, "Reconfiguring encoder with resolution(960,540)"));
    bool downscaled = false;
    onEngine([&] { downscaled = channel->stats().captureDownscaled; });
    EXPECT_TRUE(downscaled);
}

TEST_F(VideoCall, AStalledCameraGivesUpAfterEveryFailbackAndTellsTheAgent)
{
    TestSupport::ScopedEnv stall{"TK_TEST_CAMERA_STALL", "1"};
    qv::VideoEngine facade(session);
    FailureAgent agent;
    facade.setAgent(&agent);
    auto channel = addVideo();
    ASSERT_TRUE(channel);
    facade.setCaptureDevice(qv::ViE::Device("test-pattern-camera", "Test Pattern Camera"),
                            {1280, 720, 30, qv::ViE::PF_I420, 0});
    facade.applySettings();
    dispatcher()->setupVideo({"127.0.0.1", 9});
    ASSERT_TRUE(waitFor([&] { return log.has(Log::INF, " Capture module for channel(id=1) has been started"); }));
    // Five silent ticks per attempt: the capability failback, the engine failback, then giving up.
    ASSERT_TRUE(waitFor([&] {
        onEngine([&] { channel->onStatsTimer(); });
        return !agent.list().empty();
    }));
    EXPECT_EQ(agent.list(), (std::vector<bool>{true}));
    EXPECT_EQ(log.countContaining("No picture alarm for channel(id=1)"), 3u);
    EXPECT_TRUE(log.has(Log::EVT, "Trying to find alternative capability to check"));
    EXPECT_TRUE(log.has(Log::EVT, "Trying to find alternative capture engine to check"));
    EXPECT_TRUE(log.has(Log::EVT, "All capture failbacks have been done"));
}

TEST_F(VideoCall, AFarParticipantsSlotStreamArrivesThroughTheBridgeInARenderFrame)
{
    const uint16_t portA = bridge.addParticipant("video", kSid, 77, {});
    const uint16_t portB = bridge.addParticipant("video", 0x654321, 78, {});
    FarSide far(loop, 0x654321, 78, kSid);
    loop.run([&] { far.transport->bridge().setDST("127.0.0.1", portB); });
    qv::VideoEngine facade(session);
    StreamsAgent agent;
    facade.setAgent(&agent);
    auto channel = startVideo(facade, portA);
    ASSERT_TRUE(channel);
    ASSERT_TRUE(waitFor([&] { return bridge.view(kSid).rtpPings > 0; })); // the bridge knows where we are
    // Slot 3 as the bridge addresses it to us: the slot, then bits 8-15 of our session id; and
    // slot 5 addressed to another session, which is not ours to show.
    far.startSending(3u << 24 | ((kSid >> 8) & 0xFF) << 16);
    const uint32_t foreign = 5u << 24 | (((kSid >> 8) + 1) & 0xFF) << 16;
    far.startSending(foreign);
    uint32_t number = 0;
    std::shared_ptr<qv::ViE::Frame> first;
    ASSERT_TRUE(waitFor([&] {
        far.sendFrame(++number);
        first = facade.lockFrame(3);
        return first && counterOf(*first) != 0xffff;
    }));
    EXPECT_EQ(first->width(), 640u);
    EXPECT_EQ(first->height(), 360u);
    EXPECT_EQ(first->sourceType(), 3u);
    EXPECT_EQ(first->owner() >> 4, 0x654321u); // the bridge's CSRC: speaker id, then the level
    EXPECT_EQ(first->stride(0), first->picture()->strideY());
    const uint16_t seen = counterOf(*first);
    // Later pictures take the slot; the frame lent before keeps its own picture.
    std::shared_ptr<qv::ViE::Frame> later;
    ASSERT_TRUE(waitFor([&] {
        far.sendFrame(++number);
        later = facade.lockFrame(3);
        return later && counterOf(*later) != 0xffff && counterOf(*later) > seen;
    }));
    EXPECT_EQ(counterOf(*first), seen);
    facade.releaseFrame(first);
    facade.releaseFrame(later);
    // Over a second of pictures, each lent once: the slot's rates reach the render statistics
    // under the 360p class, everything received rendered.
    ASSERT_TRUE(waitFor([&] {
        far.sendFrame(++number);
        facade.releaseFrame(facade.lockFrame(3));
        bool counted = false;
        onEngine([&] {
            channel->onStatsTimer();
            const auto& e = channel->stats().render.entries[qv::ViE::QT_360P];
            counted = e.samples > 0 && e.rendered > 0; // both rates span a second
        });
        return counted;
    }));
    qv::ViE::QualityStats::Entry entry;
    onEngine([&] { entry = channel->stats().render.entries[qv::ViE::QT_360P]; });
    EXPECT_GT(entry.received, 0u);
    EXPECT_LE(entry.rendered, entry.received);
    EXPECT_EQ(facade.lockFrame(4), nullptr);
    EXPECT_EQ(facade.lockFrame(5), nullptr);
    // The agent heard of slot 3 and its sender once, with the 25 slots shown.
    ASSERT_TRUE(waitFor([&] { return agent.reports() == 1; }));
    {
        std::lock_guard lock(agent.mutex);
        ASSERT_EQ(agent.streams.size(), 1u);
        EXPECT_EQ(agent.streams.begin()->first, 3u);
        EXPECT_EQ(agent.streams.begin()->second >> 4, 0x654321u);
        EXPECT_EQ(agent.mask, 0x1ffffffu);
    }
    char foreignText[16];
    std::snprintf(foreignText, sizeof foreignText, "%x", foreign);
    EXPECT_EQ(log.countContaining(std::string("dropping RTP of ssrc=0x") + foreignText), 1u);
    char ssrcText[16];
    std::snprintf(ssrcText, sizeof ssrcText, "%x", 3u << 24 | ((kSid >> 8) & 0xFF) << 16);
    EXPECT_EQ(log.countContaining(std::string("Channel(id=1): receiving slot 3 (type=3, ssrc=0x") + ssrcText), 1u);
    // The client config goes out with the slots shown (25 by default) and our send quality.
    EXPECT_GE(log.countContaining("Client config is updated: tx_quality="), 1u);
    EXPECT_GE(log.countContaining("mask=0x1ffffff, num_of_slots=25"), 1u);
    loop.run([&] { channel->stop(); });
    ASSERT_TRUE(waitFor([&] { return channel->lockRenderFrame(3) == nullptr; })); // the slots go with the stop
}
