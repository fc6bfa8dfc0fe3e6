// A call's video end to end on loopback: the call code selects the test camera through the video
// facade, the session's video channel (made by the media engine factory, held by the dispatcher)
// sends through the bridge transport to devservice's conference bridge, the bridge asks for three
// flows, and the far participant decodes each layer to the moving pattern; a far participant's
// stream addressed to one of our slots comes back through the bridge into that slot's render frame.
#include "../Common/ServiceAside.h"
#include "../../../media/tests/PatternLayer.h"
#include "../MediaTestSupport/LoopThread.h"
#include "../ViETestSupport/QuietAgent.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "MTE/DualRTPTransport.h"
#include "MediaDispatcher.h"
#include "MediaEngineFactory.h"
#include "MediaInstall.h"
#include "OLCManager.h"
#include "SBCInfo.h"
#include "ViE/CaptureCallback.h"
#include "ViE/Channel.h"
#include "ViE/PresentersChain.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"
#include "ViE/SendStream.h"
#include "ViE/VideoEngine.h"
#include "VoIPSession.h"

#include "Media/Streams/Call.h"
#include "Media/Video/RtcpFeedback.h"
#include "Media/Video/TestPattern.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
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
    // The relayed RTCP: picture-loss requests are counted by the SSRC they name, then the
    // senders answer them.
    void onRTCPPacket(const uint8_t* data, uint32_t length) override
    {
        Media::Video::RtcpFeedback fb;
        {
            std::lock_guard lock(mutex);
            rtcp.emplace_back(data, data + length);
            if (Media::Video::RtcpFeedback::parse(data, length, fb) == Media::RTP::ParseError::None)
                for (const auto& pli : fb.plis) ++plis[pli.mediaSsrc];
        }
        call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, data, length, -1);
    }
    size_t plisFor(uint32_t ssrc)
    {
        std::lock_guard lock(mutex);
        return plis.count(ssrc) ? plis[ssrc] : 0;
    }

    // What a stream sends passes while open.
    class Gate final : public Media::Streams::Transport {
    public:
        explicit Gate(Media::Streams::Transport& to) : to(to) {}
        bool SendRtp(const uint8_t* p, size_t n, const Media::Streams::PacketOptions& o) override
        {
            return !open.load() || to.SendRtp(p, n, o);
        }
        bool SendRtcp(const uint8_t* p, size_t n) override { return to.SendRtcp(p, n); }
        Media::Streams::Transport& to;
        std::atomic<bool> open{true};
    };

    // Sends the moving pattern at 640x360 as one more stream with the given SSRC and CSRCs; its
    // frame counters start at base.
    Gate& startSending(uint32_t ssrc, std::vector<uint32_t> csrcs = {}, uint32_t base = 0)
    {
        gates.push_back(std::make_unique<Gate>(transport->adapter()));
        Media::Video::VideoSendStream::Config config;
        config.rtp.ssrcs = {ssrc};
        config.rtp.payload_type = 120;
        config.rtp.csrcs = std::move(csrcs);
        config.send_transport = gates.back().get();
        Media::Video::VideoSendStream::EncoderConfig encoder;
        encoder.streams.push_back({640, 360, 30, 800000, true});
        senders.push_back(call->CreateVideoSendStream(config, encoder));
        bases.push_back(base);
        senders.back()->Start();
        return *gates.back();
    }
    void sendFrame(uint32_t number)
    {
        for (size_t i = 0; i < senders.size(); ++i) {
            Media::Video::VideoFrame frame;
            frame.buffer = Media::Video::TestPattern::Draw(640, 360, bases[i] + number);
            frame.timestamp_us = int64_t(number) * 33333;
            senders[i]->OnFrame(frame);
        }
    }

    MediaTest::LoopThread& loop;
    std::shared_ptr<qv::SBCInfo> sbc;
    Layer layers[3]; // quality types 0, 1, 2
    std::unique_ptr<Media::Streams::Call> call;
    std::vector<Media::Video::VideoSendStream*> senders;
    std::vector<std::unique_ptr<Gate>> gates;
    std::vector<uint32_t> bases;
    std::mutex mutex;
    std::map<uint32_t, size_t> plis;
    std::vector<std::vector<uint8_t>> rtcp; // as relayed to us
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

// Records the slots the channel's notices named with new pictures, and their owners.
class StreamsAgent final : public ViETest::QuietAgent {
public:
    void onVideoStreamsChanged(const std::map<uint32_t, uint32_t>& s, uint32_t m) override
    {
        std::lock_guard lock(mutex);
        for (const auto& [slot, owner] : s) streams[slot] = owner;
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
    voiptest::ServiceAside aside; // a video engine and media half of its own
    void SetUp() override
    {
        qv::ViE::Factory::resetForTests();
        qv::ViE::Engine::startup({});
        ASSERT_TRUE(qv::ViE::Engine::instance()->ready());
        qv::OLCManager::instance().setDispatcherFactory(qv::mediaDispatcherFactory(loop.loop));
        session = qv::OLCManager::instance().createSession(nullptr);
        // The conference session id of the answer, as the client keeps it: devservice's SBC
        // answers with the session's own id.
        session->setAttr("SESSION_ID", std::to_string(kSid));
        Utils::MutexLock lock(session->sbcInfo()->lock);
        session->sbcInfo()->sid = kSid;
        session->sbcInfo()->mediaKey = 77;
    }
    void TearDown() override
    {
        if (auto d = dispatcher()) d->stop();
        loop.run([] {});
        EXPECT_TRUE(qv::OLCManager::instance().unregisterSession(nullptr, session).ok());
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
    std::shared_ptr<qv::ViE::Channel> startVideo(qv::VideoEngine& facade, uint16_t bridgePort, bool videoLine = false)
    {
        auto channel = addVideo();
        if (!channel) return nullptr;
        facade.setCaptureDevice(qv::ViE::Device("test-pattern-camera", "Test Pattern Camera"),
                                {1280, 720, 30, qv::ViE::PF_I420, 0});
        facade.applySettings();
        dispatcher()->setupVideo({"127.0.0.1", bridgePort});
        // The dispatcher's setup ran to its end on its loop: it sets the destination first and then
        // configures the channel with the call's settings, which would undo what a test set between.
        loop.run([] {});
        // The camera runs before any flow is asked for.
        if (!waitFor([&] {
                return log.has(Log::EVT, "Updating confimed capture settings: (-1,Unknown) => (2,I420)") &&
                       bridge.view(kSid).rtcpPings > 0;
            }))
            return nullptr;
        // VEXA subtype 2 from the bridge: 720p, 360p and 180p wanted.
        const std::string vexa = {'\x82', '\xcc', 0, 3, 0, 0, 0, 1, 'V', 'E', 'X', 'A', 3, 0x13, 0x19, 0x1c};
        if (videoLine)
            bridge.sendRawVideo(kSid, vexa, true);
        else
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
    ViETest::AgentLink link(facade, agent);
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

TEST_F(VideoCall, WithUdpBlockedTheCameraReachesTheFarSideOverTheGatewayOnBothVideoLines)
{
    DevService::Media::RtpGateway gateway{bridge};
    bridge.setBlockUdp(true);
    const uint32_t kFar = 0x654321;
    bridge.addParticipant("video", kSid, 77, {});
    const uint16_t portA = bridge.addVideo(kSid, {}, 120);
    bridge.addParticipant("video", kFar, 78, {});
    const uint16_t portB = bridge.addVideo(kFar, {}, 120);
    {
        Utils::MutexLock lock(session->sbcInfo()->lock);
        session->sbcInfo()->gatewayUrl = gateway.url();
    }
    FarSide far(loop, kFar, 78, kSid);
    {
        Utils::MutexLock sbcLock(far.sbc->lock);
        far.sbc->gatewayUrl = gateway.url();
    }
    loop.run([&] { far.transport->bridge().setDST("127.0.0.1", portB); });
    qv::VideoEngine facade(session);
    FailureAgent agent;
    ViETest::AgentLink link(facade, agent);
    auto channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    ASSERT_TRUE(waitFor([&] {
        return far.layers[0].count() >= 5 && far.layers[1].count() >= 5 && far.layers[2].count() >= 5;
    }));
    // Both ends' video went over their gateway links, none by UDP.
    const auto v = gateway.view();
    const std::vector<std::string> targets = {"127.0.0.1:" + std::to_string(portA),
                                              "127.0.0.1:" + std::to_string(portB)};
    for (const auto& target : targets)
        EXPECT_NE(std::find(v.setdst.begin(), v.setdst.end(), target), v.setdst.end()) << target;
    EXPECT_GT(bridge.view(kSid).videoGatewayPackets, 0u);
    EXPECT_GT(bridge.view(kFar).videoGatewayPackets, 0u);
    EXPECT_EQ(bridge.view(kSid).gatewayPackets, 0u); // nothing reached the audio line
    EXPECT_GT(bridge.view(kSid).videoRtpRecv, 0u);
    for (int q = 0; q < 3; ++q) {
        std::lock_guard lock(far.layers[q].mutex);
        const auto& counters = far.layers[q].counters;
        for (size_t f = 1; f < counters.size(); ++f) EXPECT_GT(counters[f], counters[f - 1]) << q;
    }
    loop.run([&] { channel->stop(); });
}

TEST_F(VideoCall, ACameraThatCannotStartReachesTheAgentAndTheSignallingsChannelTakesTheKeptSettings)
{
    qv::VideoEngine facade(session);
    FailureAgent agent;
    ViETest::AgentLink link(facade, agent);
    facade.setCaptureDevice(qv::ViE::Device("/dev/video-gone", "Gone Camera"), {640, 480, 30, qv::ViE::PF_YUY2, 0});
    facade.applySettings(); // the named camera makes a video channel of the dispatcher's own
    auto own = std::dynamic_pointer_cast<qv::ViE::Channel>(dispatcher()->getEngine(8));
    ASSERT_TRUE(own);
    EXPECT_EQ(log.countContaining("): adding video engine"), 1u);
    EXPECT_FALSE(dispatcher()->videoSettingsPending());
    auto channel = addVideo(); // the signalling's replaces it and gets the dispatcher's settings
    ASSERT_TRUE(channel);
    EXPECT_TRUE(own->isStopped());
    EXPECT_TRUE(dispatcher()->videoSettings().videoNegotiated);
    EXPECT_EQ(channel->videoSettings().captureDevice, qv::ViE::Device("/dev/video-gone", "Gone Camera"));
    dispatcher()->setupVideo({"127.0.0.1", 9});
    ASSERT_TRUE(waitFor([&] { return !agent.list().empty(); }));
    EXPECT_EQ(agent.list().back(), false);
    const std::string failure = " failed to setup video send stream: Video device (Gone Camera) has no "
                                "capability(w=640, h=480, fps=30, fmt=YUY2, rot=0)";
    ASSERT_TRUE(waitFor([&] {
        return log.has(Log::FLT, "Channel(id=" + std::to_string(channel->id()) + ")" + failure);
    }));
}

TEST_F(VideoCall, CaptureOveruseScalesTheCameraDownInStepsAndTheAgentHearsOfIt)
{
    const uint16_t port = bridge.addParticipant("video", kSid, 77, {});
    qv::VideoEngine facade(session);
    FailureAgent agent;
    ViETest::AgentLink link(facade, agent);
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
    ViETest::AgentLink link(facade, agent);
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

namespace {

// The bridge's slot streams as a conference server sends them to us: the slot, then bits 8-15 of
// our session id, on the wire; the sender in the first CSRC.
constexpr uint32_t slotSsrc(uint32_t slot, uint32_t sid, uint32_t low = 0x11)
{
    return slot << 24 | ((sid >> 8) & 0xFF) << 16 | low;
}

// A participant of the room: a session with its dispatcher, its video channel and its facade
// with the test camera, on the video line of the bridge.
// Each member's camera in a colour of its own: the pictures' chroma above the counter band.
class Tint final : public qv::ViE::CaptureCallback {
public:
    Tint(uint8_t u, uint8_t v) : u(u), v(v) {}
    bool process(Media::Video::VideoFrame& frame) override
    {
        const Media::Video::I420Buffer& in = *frame.buffer;
        auto out = Media::Video::I420Buffer::Copy(in.width(), in.height(), in.dataY(), in.strideY(), in.dataU(),
                                                  in.strideU(), in.dataV(), in.strideV());
        if (!out) return false;
        const int rows = (in.height() - in.height() / 6) / 2 - 2;
        for (int y = 0; y < rows; ++y) {
            std::memset(out->mutableU() + size_t(y) * out->strideU(), u, size_t(out->chromaWidth()));
            std::memset(out->mutableV() + size_t(y) * out->strideV(), v, size_t(out->chromaWidth()));
        }
        frame.buffer = out;
        return true;
    }
    // The picture carries this colour (allowing for the codec).
    bool shownIn(const Media::Video::I420Buffer& picture) const
    {
        const size_t x = size_t(picture.chromaWidth() / 4), y = size_t(picture.chromaHeight() / 4);
        return std::abs(int(picture.dataU()[y * size_t(picture.strideU()) + x]) - u) < 24 &&
               std::abs(int(picture.dataV()[y * size_t(picture.strideV()) + x]) - v) < 24;
    }
    const uint8_t u, v;
};

struct Member {
    std::shared_ptr<qv::VoIPSession> session;
    std::unique_ptr<qv::VideoEngine> facade;
    std::shared_ptr<qv::ViE::Channel> channel;
    uint32_t sid = 0;
    RefObj::Ptr<Tint> tint;
};

std::string joinLine(uint32_t id)
{
    return "NOTIFY-JOIN " + std::to_string(id) +
           " audio,video:p None 0 Speaker False Strict Relaxed False \"N\" 1 False 0 0 0 0 0 0 0 0 False 0\n";
}

qv::ViE::PresentersChain chainOf(std::vector<uint32_t> items)
{
    qv::ViE::PresentersChain chain;
    for (uint32_t id : items) chain.append(id);
    return chain;
}

// Everyone on the video lines of one room, the engine's own ticks off: the tests tick.
class SlotStreams : public VideoCall {
protected:
    void SetUp() override
    {
        qv::ViE::Engine::setStatsTicksForTests(false);
        VideoCall::SetUp();
        bridge.addParticipant("room", kSid, 77, {});
        portA = bridge.addVideo(kSid, {}, 120);
    }
    void TearDown() override
    {
        leaveMembers();
        // The test's hold on its channel goes while the engine, whose loop its pacing timer is on, lives.
        channel.reset();
        VideoCall::TearDown();
        qv::ViE::Engine::setStatsTicksForTests(true);
    }
    // Three members (the fixture's session the first), each told of all three sessions; a layout
    // (0 Sidebar, 1 Gallery) puts them in conference mode.
    void joinMembers(std::optional<uint32_t> layout)
    {
        const uint32_t sids[3] = {kSid, 0x0234567, 0x0345678};
        members.resize(3);
        for (int i = 0; i < 3; ++i) {
            Member& m = members[size_t(i)];
            m.sid = sids[i];
            uint16_t port = portA;
            if (i == 0) {
                m.session = session;
            } else {
                m.session = qv::OLCManager::instance().createSession(nullptr);
                m.session->setAttr("SESSION_ID", std::to_string(m.sid));
                {
                    Utils::MutexLock lock(m.session->sbcInfo()->lock);
                    m.session->sbcInfo()->sid = m.sid;
                    m.session->sbcInfo()->mediaKey = 80 + uint32_t(i);
                }
                bridge.addParticipant("room", m.sid, 80 + uint32_t(i), {});
                port = bridge.addVideo(m.sid, {}, 120);
            }
            auto dispatcherOf = [&] {
                return std::dynamic_pointer_cast<qv::MediaDispatcher>(
                    qv::OLCManager::instance().getMediaDispatcher(m.session));
            };
            auto engine = loop.run([&] { return qv::MediaEngineFactory::current()->createVideoChannel(loop.loop); });
            m.channel = std::dynamic_pointer_cast<qv::ViE::Channel>(engine);
            ASSERT_TRUE(m.channel);
            m.channel->setSession(m.session, m.session->sbcInfo());
            dispatcherOf()->addEngine(8, m.channel);
            loop.run([] {});
            if (layout) {
                std::string roster;
                for (uint32_t sid : sids) roster += joinLine(sid);
                loop.run([&] { m.session->getController().parseRT(roster + "NOTIFY-ENDOFJOINING\n", false); });
            }
            m.facade = std::make_unique<qv::VideoEngine>(m.session);
            m.facade->setCaptureDevice(qv::ViE::Device("test-pattern-camera", "Test Pattern Camera"),
                                       {640, 360, 30, qv::ViE::PF_I420, 0});
            static const uint8_t colours[3][2] = {{60, 200}, {200, 60}, {200, 200}};
            m.tint = RefObj::Ptr<Tint>::adopt(new Tint(colours[i][0], colours[i][1]));
            m.facade->setCaptureCallback(qv::ViE::CaptureCallback::Ptr(m.tint.get()));
            if (layout) {
                EXPECT_TRUE(m.facade->setViewLayout(*layout, 25, false, false).ok());
            }
            m.facade->applySettings();
            dispatcherOf()->setupVideo({"127.0.0.1", port});
        }
    }
    // Whatever happened, the members leave before the fixture stops the engine.
    void leaveMembers()
    {
        for (Member& m : members)
            if (m.channel) loop.run([&] { m.channel->stop(); });
        for (size_t i = 1; i < members.size(); ++i) {
            if (!members[i].session) continue;
            if (auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(
                    qv::OLCManager::instance().getMediaDispatcher(members[i].session)))
                d->stop();
            loop.run([] {});
            members[i].facade.reset();
            members[i].channel.reset();
            EXPECT_TRUE(qv::OLCManager::instance().unregisterSession(nullptr, members[i].session).ok());
        }
        members.clear();
    }
    // The tile shows owner's moving pattern (0: any other member's) in the owner's colour: two
    // pictures of it, the counter moving on.
    bool showsMoving(Member& m, uint32_t tile, uint32_t owner)
    {
        uint16_t counter = 0;
        const auto shows = [&] {
            auto frame = m.channel->lockRenderFrame(tile);
            if (!frame) return false;
            const bool who = owner ? frame->owner() == owner : frame->owner() != m.sid && frame->owner() != 0;
            const Member* sender = nullptr;
            for (const Member& other : members)
                if (other.sid == frame->owner()) sender = &other;
            const bool ok = who && sender && frame->picture() && sender->tint->shownIn(*frame->picture()) &&
                            counterOf(*frame) != 0xffff && counterOf(*frame) > counter;
            if (ok) counter = counterOf(*frame);
            m.channel->releaseRenderFrame(frame);
            return ok;
        };
        if (!waitFor(shows)) return false;
        const uint16_t first = counter;
        return waitFor([&] { return shows() && counter > first; });
    }
    std::vector<Member> members;
    std::unique_ptr<FarSide> farSide(uint32_t sid, uint32_t key)
    {
        bridge.addParticipant("room", sid, key, {});
        const uint16_t port = bridge.addVideo(sid, {}, 120);
        auto far = std::make_unique<FarSide>(loop, sid, key, kSid);
        loop.run([&] { far->transport->bridge().setDST("127.0.0.1", port); });
        return far;
    }
    // One RTP packet of slot's stream, as the bridge would relay it.
    void inject(uint32_t ssrc, std::vector<uint32_t> csrcs, bool keyFrame, uint16_t seq)
    {
        std::vector<uint8_t> p = {uint8_t(0x80 | csrcs.size()), 120, uint8_t(seq >> 8), uint8_t(seq), 0, 0, 0, 1};
        for (uint32_t word : std::vector<uint32_t>{ssrc})
            for (int i = 3; i >= 0; --i) p.push_back(uint8_t(word >> (8 * i)));
        for (uint32_t word : csrcs)
            for (int i = 3; i >= 0; --i) p.push_back(uint8_t(word >> (8 * i)));
        if (keyFrame)
            p.insert(p.end(), {0x10, 0x50, 0x00, 0x00, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0x68, 0x01, 0x00});
        else
            p.insert(p.end(), {0x10, 0x01, 0x00, 0x00, 0x11, 0x22, 0x33});
        loop.run([&] { channel->onRTPPacket(p.data(), uint32_t(p.size())); });
        onEngine([] {});
    }
    // The presenters chain a layout would route: the channel wants the slots it names (and slot 0).
    static void route(qv::ViE::Channel& to, std::vector<uint32_t> items)
    {
        onEngine([&] { to.onChainChanged(0, chainOf(std::move(items))); });
    }
    uint16_t portA = 0;
    std::shared_ptr<qv::ViE::Channel> channel;
};

constexpr uint32_t kFar = 0x654321, kOther = 0x777777;
// Presenters that send nothing: they only fill a chain's tiles.
constexpr uint32_t kQuiet1 = 0x0111111, kQuiet2 = 0x0222222, kQuiet3 = 0x0333333, kQuiet4 = 0x0444444,
                   kQuiet5 = 0x0555555;

} // namespace

TEST_F(SlotStreams, ANonKeyStartAsksForAKeyFrameAndEachSlotShowsItsOwnersPicture)
{
    auto far = farSide(kFar, 78);
    auto other = farSide(kOther, 79);
    qv::VideoEngine facade(session);
    StreamsAgent agent;
    ViETest::AgentLink link(facade, agent);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    // A chain of six tiles: kFar's in slot 3, kOther's in slot 5.
    route(*channel, {kQuiet1, kQuiet2, kQuiet3, kFar, kQuiet4, kOther});
    // The far side's first frames (its key frame) are lost before the bridge: the channel sees a
    // delta frame first and asks the sender for a key frame through the bridge.
    auto& gate = far->startSending(slotSsrc(3, kSid), {kFar}, 1000);
    other->startSending(slotSsrc(5, kSid), {kOther | 0x80000000u}, 20000); // bss: opens at once
    const uint32_t foreign = slotSsrc(6, kSid + 0x100);                    // another session's slot
    far->startSending(foreign, {kFar});
    gate.open = false;
    uint32_t number = 0;
    for (; number < 3; ++number) far->sendFrame(number);
    gate.open = true;
    // A lock that shows the sender's pattern (the bss stream shows black until its first picture).
    std::shared_ptr<qv::ViE::Frame> three, five;
    const auto take = [&](uint32_t slot, std::shared_ptr<qv::ViE::Frame>& held, uint16_t from) {
        if (held) return true;
        auto f = channel->lockRenderFrame(slot);
        if (f && counterOf(*f) != 0xffff && counterOf(*f) >= from)
            held = f;
        else if (f)
            channel->releaseRenderFrame(f);
        return held != nullptr;
    };
    ASSERT_TRUE(waitFor([&] {
        far->sendFrame(++number);
        other->sendFrame(number);
        const bool a = take(3, three, 1000), b = take(5, five, 20000);
        return a && b;
    }));
    EXPECT_GE(far->plisFor(slotSsrc(3, kSid)), 1u);
    EXPECT_GE(log.countContaining("Channel(id=1): asking for a key frame of (type=3, ssrc=0x"), 1u);
    EXPECT_EQ(log.countContaining("asking for a key frame of (type=5"), 0u);
    // Each slot shows its own sender's picture.
    EXPECT_EQ(three->owner(), kFar);
    EXPECT_EQ(three->sourceType(), 3u);
    EXPECT_FALSE(three->bss());
    EXPECT_GE(counterOf(*three), 1000);
    EXPECT_LT(counterOf(*three), 20000);
    EXPECT_EQ(five->owner(), kOther);
    EXPECT_TRUE(five->bss());
    EXPECT_GE(counterOf(*five), 20000);
    EXPECT_EQ(three->width(), 640u);
    EXPECT_EQ(three->stride(0), three->picture()->strideY());
    // The locked picture stays as it is while newer ones arrive; a second lock hands the same
    // picture on, and only the second release gives it back.
    const uint16_t seen = counterOf(*three);
    const uint32_t target = number + 5;
    ASSERT_TRUE(waitFor([&] {
        far->sendFrame(++number);
        auto s = channel->receiveStream(3);
        return s && s->receivedFrameRate() >= 0 && number > target;
    }));
    EXPECT_EQ(counterOf(*three), seen);
    EXPECT_EQ(channel->lockRenderFrame(3), three);
    channel->releaseRenderFrame(three);
    EXPECT_TRUE(channel->receiveStream(3)->isLocked());
    channel->releaseRenderFrame(three);
    EXPECT_FALSE(channel->receiveStream(3)->isLocked());
    std::shared_ptr<qv::ViE::Frame> later;
    ASSERT_TRUE(waitFor([&] {
        far->sendFrame(++number);
        later = channel->lockRenderFrame(3);
        const bool newer = later && counterOf(*later) != 0xffff && counterOf(*later) > seen;
        if (later && !newer) channel->releaseRenderFrame(later);
        return newer;
    }));
    channel->releaseRenderFrame(later);
    channel->releaseRenderFrame(five);
    EXPECT_EQ(channel->lockRenderFrame(6), nullptr);
    EXPECT_EQ(channel->receiveStream(6), nullptr);
    EXPECT_EQ(log.countContaining("(no slot of ours)"), 1u);
    // The agent heard of both slots with their senders. Slot 3 may first be told as its sender's
    // black placeholder (before its key frame) and its picture's report reach the agent after the
    // picture reached the render frame: the last report counts.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(agent.mutex);
        return agent.streams.count(3) && agent.streams[3] == kFar && agent.streams.count(5);
    }));
    {
        std::lock_guard lock(agent.mutex);
        EXPECT_EQ(agent.streams[3], kFar);
        // Slot 5 carries the bridge's black placeholder: its sender, marked black.
        EXPECT_EQ(agent.streams[5], kOther | qv::VideoEngine::Agent::kBlackOwner);
        EXPECT_EQ(agent.mask, 0x3fu);
    }
    // The client config went out with the slots the chain shows and our send quality.
    EXPECT_GE(log.countContaining("mask=0x3f, num_of_slots=6"), 1u);
    loop.run([&] { channel->stop(); });
    ASSERT_TRUE(waitFor([&] { return channel->lockRenderFrame(3) == nullptr; }));
}

TEST_F(SlotStreams, AKeyFrameIsAskedForOncePerAgePeriodAndRefusedPacketsAreLoggedOnce)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    route(*channel, {kQuiet1, kQuiet2, kQuiet3, kQuiet4, kQuiet5}); // slots 0-4
    const uint32_t ssrc = slotSsrc(4, kSid);
    const auto requests = [&] { return log.countContaining("asking for a key frame of (type=4"); };
    inject(ssrc, {kFar}, false, 1);
    EXPECT_EQ(requests(), 1u);
    inject(ssrc, {kFar}, false, 2);
    EXPECT_EQ(requests(), 1u); // the request is still young
    onEngine([&] { channel->onStatsTimer(); });
    inject(ssrc, {kFar}, false, 3);
    EXPECT_EQ(requests(), 2u); // one tick aged it
    onEngine([&] { channel->onStatsTimer(); });
    onEngine([&] { channel->onStatsTimer(); });
    inject(ssrc, {kFar}, false, 4);
    EXPECT_EQ(requests(), 3u); // two ticks erased it
    EXPECT_EQ(channel->receiveStream(4), nullptr);
    // A key frame opens the slot; one of another source replaces its stream.
    inject(ssrc, {kFar}, true, 5);
    ASSERT_TRUE(channel->receiveStream(4));
    EXPECT_EQ(channel->receiveStream(4)->source().owner, kFar);
    inject(ssrc + 1, {kOther}, false, 6);
    EXPECT_EQ(channel->receiveStream(4)->source().owner, kFar); // a delta frame only asks
    inject(ssrc + 1, {kOther}, true, 7);
    EXPECT_EQ(channel->receiveStream(4)->source().owner, kOther);
    EXPECT_EQ(requests(), 4u);
    // Packets of no source the channel accepts, each kind logged once.
    const struct {
        uint32_t ssrc;
        std::vector<uint32_t> csrcs;
        const char* text;
    } refused[] = {
        {ssrc, {}, "Channel(id=1): dropping RTP: Unindentified source"},
        {ssrc, {1, 2, 3}, "Channel(id=1): dropping RTP: Empty CSRC list"},
        {slotSsrc(25, kSid), {kFar}, "Channel(id=1): dropping RTP: Unknown stream's source type [25]"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        inject(r.ssrc, r.csrcs, true, 8);
        inject(r.ssrc, r.csrcs, true, 9);
        EXPECT_EQ(log.countContaining(r.text), 1u);
    }
}

TEST_F(SlotStreams, FlowsFromTheBridgeAreLoggedPerQualityAndStreamingFollowsThem)
{
    qv::VideoEngine facade(session);
    class StatusAgent final : public ViETest::QuietAgent {
    public:
        void onVideoStreamingStatusChanged(bool on) override
        {
            std::lock_guard lock(mutex);
            states.push_back(on);
        }
        std::vector<bool> list()
        {
            std::lock_guard lock(mutex);
            return states;
        }
        std::mutex mutex;
        std::vector<bool> states;
    } agent;
    ViETest::AgentLink link(facade, agent);
    channel = startVideo(facade, portA, true); // asks for all three flows
    ASSERT_TRUE(channel);
    ASSERT_TRUE(waitFor([&] { return agent.list().size() == 1; }));
    EXPECT_EQ(agent.list(), (std::vector<bool>{true}));
    // The first report logs each flow: they were unknown.
    for (const char* q : {"720p", "360p", "180p"})
        EXPECT_EQ(log.countContaining(std::string("Channel(id=1): ") + q + " flow is enabled"), 1u) << q;
    EXPECT_EQ(log.countContaining("Channel(id=1): flow is enabled"), 1u);
    // The bridge asks for the same three flows itself once the channel's configuration reached it,
    // which may be after the request above: both leave the port the next one leaves, before it.
    ASSERT_TRUE(waitFor([&] { return bridge.view(kSid).videoRtcpSent >= 2; }));
    // None wanted: streaming stops, and the send stream sends nothing.
    const std::string none = {'\x82', '\xcc', 0, 2, 0, 0, 0, 1, 'V', 'E', 'X', 'A'};
    bridge.sendRawVideo(kSid, none, true);
    ASSERT_TRUE(waitFor([&] { return agent.list().size() == 2; }));
    EXPECT_EQ(agent.list().back(), false);
    EXPECT_EQ(log.countContaining("Channel(id=1): flow is disabled"), 1u);
    EXPECT_EQ(log.countContaining("Channel(id=1): 720p flow is disabled"), 1u);
    // The same again changes nothing.
    bridge.sendRawVideo(kSid, none, true);
    onEngine([] {});
    bridge.sendRawVideo(kSid, none, true);
    ASSERT_TRUE(waitFor([&] { return log.countContaining("Client config is updated") >= 1; }));
    EXPECT_EQ(agent.list().size(), 2u);
}

namespace {

// The bridge's reading of the last client config relayed to far (VEXA, subtype 1): slot -> the
// session id locked to it, for the slots the config names.
std::map<uint32_t, uint32_t> lastClientConfig(FarSide& far)
{
    std::lock_guard lock(far.mutex);
    const auto le32 = [](const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    for (auto it = far.rtcp.rbegin(); it != far.rtcp.rend(); ++it) {
        const std::vector<uint8_t>& c = *it;
        for (size_t at = 0; at + 8 <= c.size();) {
            const size_t len = (size_t(c[at + 2]) << 8 | c[at + 3]) * 4 + 4;
            if (at + len > c.size()) break;
            if (c[at + 1] == 204 && (c[at] & 0x1f) == 1 && len >= 32 && std::memcmp(&c[at + 8], "VEXA", 4) == 0) {
                std::map<uint32_t, uint32_t> out;
                const uint32_t slots = c[at + 15];
                for (uint32_t n = 0; n < slots && at + 32 + 8 * n + 8 <= at + len; ++n) {
                    const uint32_t ssrc = le32(&c[at + 32 + 8 * n]);
                    const uint32_t value = le32(&c[at + 36 + 8 * n]);
                    if (ssrc) out[ssrc & 0xFF] = value & 0x0FFFFFFF;
                }
                return out;
            }
            at += len;
        }
    }
    return {};
}

class ChainAgent final : public ViETest::QuietAgent {
public:
    void onPresentersChainChanged(int32_t, const std::vector<uint32_t>& sessions, uint32_t) override
    {
        std::lock_guard lock(mutex);
        fronts.push_back(sessions);
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return fronts.size();
    }
    std::mutex mutex;
    std::vector<std::vector<uint32_t>> fronts;
};

} // namespace

TEST_F(SlotStreams, TheClientConfigsLocksFollowTheRoutedPresentersChain)
{
    auto far = farSide(kFar, 78); // reads what the bridge relays
    constexpr uint32_t kThird = 0x0abcde;
    qv::VideoEngine facade(session);
    ChainAgent agent;
    ViETest::AgentLink link(facade, agent);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    const auto configIs = [&](const std::map<uint32_t, uint32_t>& expected) {
        return waitFor([&] { return lastClientConfig(*far) == expected; });
    };
    // Before any chain nothing is asked for.
    ASSERT_TRUE(waitFor([&] { return log.countContaining("mask=0x0, num_of_slots=0") > 0; }));
    EXPECT_TRUE(lastClientConfig(*far).empty());
    // Our own tile (index 3) is shown from the camera, never asked of the bridge.
    onEngine([&] { channel->onChainChanged(0, chainOf({kFar, kOther, kThird, kSid})); });
    const std::map<uint32_t, uint32_t> first = {{0, kFar}, {1, kOther}, {2, kThird}};
    EXPECT_EQ(channel->slotOwners(), first);
    EXPECT_TRUE(configIs(first));
    EXPECT_TRUE(log.has(Log::EVT, "Self PeerID is set to 3"));
    // The text ends in a blank and every item starts with one.
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1): presenters back chain is  [6636321] (7829367) (703710) (    0)"));
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1): presenters front chain is  [6636321] (7829367) (703710) (1193046)"));
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1): number of streams is 3(0x7) and mask(0x7)"));
    // A new order of the same sessions keeps their slots: the bridge switches nothing.
    onEngine([&] { channel->onChainChanged(0, chainOf({kFar, kThird, kOther, kSid})); });
    EXPECT_EQ(channel->slotOwners(), first);
    // The same chain again is neither logged as front chain nor reported; the back chain is.
    onEngine([&] { channel->onChainChanged(0, chainOf({kFar, kThird, kOther, kSid})); });
    EXPECT_EQ(log.countContaining("): presenters back chain is "), 3u);
    EXPECT_EQ(log.countContaining("): presenters front chain is "), 2u);
    ASSERT_TRUE(waitFor([&] { return agent.count() == 2; }));
    // The third session leaves and another takes the main tile: the locks follow.
    onEngine([&] { channel->onChainChanged(0, chainOf({kOther, kFar, 0, kSid})); });
    const auto owners = channel->slotOwners();
    EXPECT_EQ(owners.at(0), kOther);
    EXPECT_EQ(owners.size(), 2u);
    for (const auto& [slot, sid] : owners) EXPECT_NE(sid, kThird) << slot;
    EXPECT_TRUE(configIs(owners));
    ASSERT_TRUE(waitFor([&] { return agent.count() == 3; }));
    {
        std::lock_guard lock(agent.mutex);
        EXPECT_EQ(agent.fronts.back(), (std::vector<uint32_t>{kOther, kFar, 0, kSid}));
    }
    // An empty chain prints nothing after the text, and empties the front chain.
    onEngine([&] { channel->onChainChanged(0, chainOf({})); });
    EXPECT_EQ(log.count("Channel(id=1): presenters back chain is "), 1u);
    EXPECT_EQ(log.count("Channel(id=1): presenters front chain is "), 1u);
}

// A stopped channel reports its front chain zeroed: of the last reported length, or empty.
class StopReport : public SlotStreams, public ::testing::WithParamInterface<bool> {};

TEST_P(StopReport, StopReportsTheZeroedFrontChain)
{
    const bool reported = GetParam();
    qv::VideoEngine facade(session);
    ChainAgent agent;
    ViETest::AgentLink link(facade, agent);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    size_t before = 0;
    if (reported) {
        onEngine([&] { channel->onChainChanged(0, chainOf({kFar, kOther, kSid})); });
        ASSERT_TRUE(waitFor([&] { return agent.count() == 1; }));
        before = 1;
    }
    loop.run([&] { channel->stop(); });
    ASSERT_TRUE(waitFor([&] { return agent.count() == before + 1; }));
    std::lock_guard lock(agent.mutex);
    EXPECT_EQ(agent.fronts.back(), std::vector<uint32_t>(reported ? 3 : 0, 0));
}

INSTANTIATE_TEST_SUITE_P(ReportedOrNot, StopReport, ::testing::Bool());

TEST_F(SlotStreams, TheStatisticsTickLowersTheRenderQualityWhileReceivedFramesAreNotRendered)
{
    auto far = farSide(kFar, 78);
    qv::VideoEngine facade(session);
    FailureAgent agent;
    ViETest::AgentLink link(facade, agent);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    int64_t nowUs = 1000000;
    // The channel's clock keeps its time alive: packets still in flight reach the channel after
    // the test's body.
    auto clock = std::make_shared<std::atomic<int64_t>>(nowUs);
    channel->setRenderClockForTests([clock] { return clock->load(); });
    route(*channel, {kQuiet1, kQuiet2, kFar}); // kFar's tile 2 in slot 2
    // Slot 2 is asked for at 720p in a 720p tile; forced render overuse renders 49 % of what arrives.
    auto settings = channel->videoSettings();
    settings.maxTileSize = {1280, 720};
    settings.sourcesQuality = {{2, qv::ViE::QT_720P}};
    settings.renderOveruse = true;
    channel->setVideoSettings(settings);
    far->startSending(slotSsrc(2, kSid), {kFar});
    uint32_t number = 0;
    ASSERT_TRUE(waitFor([&] {
        far->sendFrame(++number);
        return channel->receiveStream(2) != nullptr;
    }));
    // Each tick is a second of the streams' clock with a few pictures in it.
    int ticks = 0;
    ASSERT_TRUE(waitFor([&] {
        const auto stream = channel->receiveStream(2);
        const uint64_t before = stream ? stream->sequence() : 0;
        while (stream && stream->sequence() == before) far->sendFrame(++number);
        *clock += 1000000;
        bool lowered = false;
        onEngine([&] {
            channel->onStatsTimer();
            lowered = channel->stats().render.quality == qv::ViE::QT_360P;
        });
        ++ticks;
        return lowered;
    }));
    EXPECT_GE(ticks, 10); // the render window's ten samples
    bool degraded = false;
    onEngine([&] { degraded = channel->stats().render.degraded; }); // 360p allowed, 720p asked
    EXPECT_TRUE(degraded);
    EXPECT_TRUE(log.has(Log::EVT, "Force render overuse is enabled"));
    EXPECT_GE(log.countContaining("Render settings are updated: 360p/720p"), 1u);
    qv::ViE::QualityStats::Entry entry;
    onEngine([&] { entry = channel->stats().render.entries[qv::ViE::QT_720P]; });
    EXPECT_GT(entry.received, 0u);
    EXPECT_FLOAT_EQ(entry.ratio, 0.49f);
}


TEST_F(SlotStreams, ThreeParticipantsEachSeeTheOtherTwoInTheSlotsTheBridgeGaveThem)
{
    joinMembers(std::nullopt);
    // Each camera in its own colour. Without a layout each routes the chain of the other two in
    // the order they joined; the bridge asks each for its flows once it announced what it shows,
    // and puts each sender in the slot its receiver's chain gave it.
    const uint32_t a = members[0].sid, b = members[1].sid, c = members[2].sid;
    route(*members[0].channel, {b, c});
    route(*members[1].channel, {a, c});
    route(*members[2].channel, {a, b});
    const std::map<uint32_t, std::map<uint32_t, uint32_t>> expected = {
        {a, {{0, b}, {1, c}}},
        {b, {{0, a}, {1, c}}},
        {c, {{0, a}, {1, b}}},
    };
    for (Member& m : members) {
        SCOPED_TRACE(m.sid);
        for (const auto& [slot, owner] : expected.at(m.sid)) EXPECT_TRUE(showsMoving(m, slot, owner)) << slot;
        EXPECT_EQ(m.channel->receiveStream(2), nullptr);
    }
}

TEST_F(SlotStreams, ThreeParticipantsSeeEachOtherInTheTilesOfTheGalleryAndOfTheSidebar)
{
    joinMembers(1u); // Gallery
    // Every member's tiles: each other session's moving pattern in its tile, the own tile from
    // the camera (never asked of the bridge).
    const auto checkTiles = [&](const char* layout) {
        for (Member& m : members) {
            SCOPED_TRACE(std::string(layout) + " " + std::to_string(m.sid));
            std::vector<uint32_t> tiles;
            // The tiles as the front chain names them: the sidebar's primary presenter in tile 0.
            ASSERT_TRUE(waitFor([&] {
                const auto routed = m.channel->routerState().chain;
                tiles = routed.items;
                if (!tiles.empty() && tiles[0] == 0) tiles[0] = routed.primaryId;
                size_t others = 0;
                for (uint32_t id : tiles) others += id != 0 && id != m.sid;
                // The sidebar's primary follows the bridge's main stream once it arrived.
                const auto main = m.channel->receiveStream(0);
                const bool settled = routed.primaryId == 0 || (main && main->source().owner == routed.primaryId);
                return others == 2 && settled;
            }));
            // The sidebar's primary tile shows the bridge's main stream, which a moment of
            // switching may still name the previous primary: any other member's picture.
            const bool sidebar = std::string(layout) == "Sidebar";
            for (uint32_t t = 0; t < tiles.size(); ++t) {
                if (tiles[t] != 0 && tiles[t] != m.sid) {
                    EXPECT_TRUE(showsMoving(m, t, sidebar && t == 0 ? 0 : tiles[t])) << "tile " << t;
                }
            }
            // Slot 0 (the main stream) may name ourselves; no other slot does.
            for (const auto& [slot, owner] : m.channel->slotOwners()) {
                if (slot > 0) {
                    EXPECT_NE(owner, m.sid) << slot;
                }
            }
        }
    };
    checkTiles("Gallery");
    EXPECT_GE(log.countContaining(" got Gallery view layout: streams=25"), 3u);
    // The same call in the sidebar: a primary tile (the bridge's main stream, which the channel
    // makes the primary presenter) and side tiles.
    for (Member& m : members) {
        EXPECT_TRUE(m.facade->setViewLayout(0, 25, false, false).ok());
        m.facade->applySettings();
    }
    ASSERT_TRUE(waitFor([&] { return log.countContaining(" got Sidebar view layout: streams=25") >= 3; }));
    checkTiles("Sidebar");
}

TEST_F(SlotStreams, BeforeAnyChainOnlyTheMainSlotOpensAndNothingIsAskedFor)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    ASSERT_TRUE(waitFor([&] { return log.countContaining("mask=0x0, num_of_slots=0") > 0; }));
    inject(slotSsrc(3, kSid, 3), {kOther}, true, 1);
    EXPECT_EQ(channel->receiveStream(3), nullptr);
    EXPECT_TRUE(log.has(Log::EVT, "Skipping receive stream(3)"));
    inject(slotSsrc(0, kSid), {kFar}, true, 2);
    ASSERT_TRUE(channel->receiveStream(0));
    EXPECT_EQ(channel->receiveStream(0)->source().owner, kFar);
    // The statistics count no slot of an empty mask.
    onEngine([&] { channel->onStatsTimer(); });
    qv::ViE::StreamStats main;
    onEngine([&] { main = channel->stats().receive[0]; });
    EXPECT_EQ(main.ssrc, 0u);
    // A chain naming kOther's tile opens its slot.
    route(*channel, {kFar, kOther});
    inject(slotSsrc(1, kSid, 1), {kOther}, true, 3);
    EXPECT_TRUE(channel->receiveStream(1));
    EXPECT_GE(log.countContaining("mask=0x3, num_of_slots=2"), 1u);
}

TEST_F(SlotStreams, TheSettingsNumberOfStreamsClosesTheSlotsPastIt)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    route(*channel, {kQuiet1, kQuiet2, kQuiet3, kQuiet4, kQuiet5, kOther}); // slots 0-5
    for (uint32_t slot : {0u, 3u, 5u}) inject(slotSsrc(slot, kSid, slot), {kFar + slot}, true, uint16_t(slot));
    for (uint32_t slot : {0u, 3u, 5u}) ASSERT_TRUE(channel->receiveStream(slot)) << slot;
    // Four streams with the primary discarded: slots 1-4 stay open, 0 and 5 close.
    auto settings = channel->videoSettings();
    settings.receiveStreams = 4;
    settings.discardPrimary = true;
    channel->setVideoSettings(settings);
    onEngine([] {});
    EXPECT_EQ(channel->receiveStream(0), nullptr);
    EXPECT_TRUE(channel->receiveStream(3));
    EXPECT_EQ(channel->receiveStream(5), nullptr);
    // A stream for a slot the chain does not name is skipped.
    inject(slotSsrc(6, kSid, 6), {kFar + 6}, true, 6);
    EXPECT_EQ(channel->receiveStream(6), nullptr);
    EXPECT_TRUE(log.has(Log::EVT, "Skipping receive stream(6)"));
}

TEST_F(SlotStreams, PeerToPeerTakesEveryStreamAsTheMainOneAndAsksForTheFirstFlowOnly)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    ASSERT_TRUE(waitFor([&] { return log.countContaining("Channel(id=1): 180p flow is enabled") == 1; }));
    loop.run([&] { channel->onTransportSelected(1, true); }); // only the direct path counts
    onEngine([] {});
    EXPECT_EQ(log.countContaining("is connected to p2p"), 0u);
    loop.run([&] { channel->onTransportSelected(2, true); });
    onEngine([] {});
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1) is connected to p2p"));
    // The flows start again from unknown: 720p only.
    EXPECT_EQ(log.countContaining("Channel(id=1): 720p flow is enabled"), 2u);
    EXPECT_EQ(log.countContaining("Channel(id=1): 360p flow is disabled"), 1u);
    EXPECT_EQ(log.countContaining("Channel(id=1): 180p flow is disabled"), 1u);
    // The switch's sixteen slots go through the router: with no chain routed none is active.
    EXPECT_EQ(channel->activeSlotMask(), 0u);
    EXPECT_EQ(log.countContaining("Channel(id=1): number of streams is 16"), 0u);
    // The peer's own SSRC (its session id, least significant byte first) with any prefix opens the
    // main slot, a delta frame too.
    const uint32_t peerSsrc = __builtin_bswap32(kFar);
    inject(peerSsrc, {}, false, 1);
    ASSERT_TRUE(channel->receiveStream(0));
    EXPECT_EQ(channel->receiveStream(0)->source().owner, kFar);
    EXPECT_EQ(log.countContaining("asking for a key frame"), 0u);
    loop.run([&] { channel->onTransportSelected(2, false); });
    onEngine([] {});
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1) is disconnected from p2p"));
}

TEST_F(SlotStreams, TheCamerasPicturesAreTheOwnTilesAndAPlaceholderTakesOverAtStop)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    std::shared_ptr<qv::ViE::Frame> own;
    ASSERT_TRUE(waitFor([&] {
        own = channel->lockRenderFrame(qv::ViE::kNoSourceType);
        if (own && own->width() == 1280) return true;
        if (own) channel->releaseRenderFrame(own);
        return false;
    }));
    EXPECT_EQ(own->height(), 720u);
    EXPECT_EQ(own->owner(), 0u);
    channel->releaseRenderFrame(own);
    loop.run([&] { channel->stop(); });
    onEngine([] {});
    // The camera's stream left: the renderer's own placeholder takes the own tile again.
    EXPECT_EQ(log.countContaining("Registered self render stream(256,"), 1u);
}

TEST_F(SlotStreams, SetupReturnsOnceTheSettingsAreAppliedAndNothingIsConfiguredAfterTheStop)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    auto settings = channel->videoSettings();
    settings.minTileSize = {640, 360};
    settings.maxTileSize = {1280, 720};
    channel->setup(settings);
    // Applied on the engine's loop before setup returned.
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1) got view format: min_tile=(640,360), max_tile=(1280,720)"));
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1) updated quality to max=720p and min=360p"));
    // The same settings again change nothing.
    const size_t lines = log.countContaining("got view format");
    channel->setup(settings);
    EXPECT_EQ(log.countContaining("got view format"), lines);
    loop.run([&] { channel->stop(); });
    channel->setup(settings);
    channel->setVideoSettings(settings);
    EXPECT_EQ(log.countContaining("Channel(id=1) can't be configured: already stopped"), 2u);
    EXPECT_EQ(log.countContaining("got view format"), lines);
}

TEST_F(SlotStreams, TheTickCountsEachSlotUnderItsOwnersTileAndSkipsAnOwnerWithoutOne)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    // kFar on tile 2, routed to slot 1; kOther's stream arrives for slot 2, which the chain routes
    // to nobody of that name.
    onEngine([&] { channel->onChainChanged(1, chainOf({0, 0x0abcde, kFar})); });
    const int32_t slot = channel->routerState().slotAt(2);
    ASSERT_GT(slot, 0);
    inject(slotSsrc(uint32_t(slot), kSid), {kFar}, true, 1);
    ASSERT_TRUE(channel->receiveStream(uint32_t(slot)));
    const int32_t other = channel->routerState().slotAt(1);
    ASSERT_GT(other, 0);
    inject(slotSsrc(uint32_t(other), kSid), {kOther}, true, 2);
    ASSERT_TRUE(channel->receiveStream(uint32_t(other)));
    onEngine([&] { channel->onStatsTimer(); });
    qv::ViE::StreamStats atTile2;
    onEngine([&] { atTile2 = channel->stats().receive[2]; });
    EXPECT_EQ(atTile2.ssrc, slotSsrc(uint32_t(slot), kSid)); // the owner's tile, not its slot
    EXPECT_EQ(log.countContaining("Failed to find front type for stream owner(7829367)"), 1u);
}

namespace {

// A placeholder's SSRC: the slot on the wire first, then the owner's low 24 bits, least
// significant byte first.
constexpr uint32_t placeholderSsrc(uint32_t slot, uint32_t owner)
{
    return slot << 24 | (owner & 0xFF) << 16 | ((owner >> 8) & 0xFF) << 8 | ((owner >> 16) & 0xFF);
}

// The slot's stream is a placeholder for owner: black, bss, no media-layer stream.
bool holdsPlaceholder(qv::ViE::Channel& channel, uint32_t slot, uint32_t owner)
{
    const auto stream = channel.receiveStream(slot);
    if (!stream || !stream->started()) return false;
    const qv::ViE::StreamSource& s = stream->source();
    return stream->parameters().placeholder && !stream->mediaStream() && s.owner == owner && s.bss && s.type == slot &&
           s.ssrc == placeholderSsrc(slot, owner);
}

} // namespace

TEST_F(SlotStreams, TheSessionsOwnIdFromTheSetupIsTheChannelsIdAndOutlivesANewDestination)
{
    // The answer's conference session id differs from the SBC record's here: the channel's slots
    // carry the prefix of the one the setup named.
    constexpr uint32_t kRecord = 0x0125599;
    static_assert(((kRecord >> 8) & 0xFF) != ((kSid >> 8) & 0xFF));
    session->setAttr("SESSION_ID", std::to_string(kRecord));
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1) got sessionID=" + std::to_string(kRecord)));
    route(*channel, {kQuiet1, kQuiet2, kQuiet3, kQuiet4, kFar, kQuiet5}); // slots 0-5
    inject(slotSsrc(4, kRecord), {kFar}, true, 1);
    ASSERT_TRUE(channel->receiveStream(4));
    EXPECT_EQ(channel->receiveStream(4)->parameters().localSsrc, __builtin_bswap32(kRecord));
    inject(slotSsrc(5, kSid), {kFar}, true, 2); // the SBC record's prefix is not ours
    EXPECT_EQ(channel->receiveStream(5), nullptr);
    EXPECT_EQ(log.countContaining("(no slot of ours)"), 1u);
    // Own tile masking goes by it too.
    onEngine([&] { channel->onChainChanged(1, chainOf({kFar, kOther, kRecord})); });
    EXPECT_TRUE(log.has(Log::EVT, "Self PeerID is set to 2"));
    // A later destination keeps the id.
    loop.run([&] { channel->setDestination({boost::asio::ip::make_address("127.0.0.1"), portA}); });
    loop.run([&] { channel->setDestination({boost::asio::ip::make_address("127.0.0.2"), portA}); });
    onEngine([] {});
    inject(slotSsrc(1, kRecord), {kOther}, true, 3);
    EXPECT_TRUE(channel->receiveStream(1));
    EXPECT_EQ(log.countContaining("got sessionID=" + std::to_string(kSid)), 0u);
}

TEST_F(SlotStreams, WithoutTheVideoMediaThePresentersTilesHoldBlackPlaceholders)
{
    // An audio-only conference call with a camera chosen: the dispatcher makes the channel, the
    // signalling never added the video, so nothing feeds the slots.
    std::string roster;
    for (uint32_t sid : {kSid, kFar, kOther}) roster += joinLine(sid);
    loop.run([&] { session->getController().parseRT(roster + "NOTIFY-ENDOFJOINING\n", false); });
    qv::VideoEngine facade(session);
    facade.setCaptureDevice(qv::ViE::Device("test-pattern-camera", "Test Pattern Camera"),
                            {640, 360, 30, qv::ViE::PF_I420, 0});
    EXPECT_TRUE(facade.setViewLayout(1, 25, false, false).ok()); // Gallery
    facade.applySettings();
    channel = std::dynamic_pointer_cast<qv::ViE::Channel>(dispatcher()->getEngine(8));
    ASSERT_TRUE(channel);
    EXPECT_FALSE(dispatcher()->videoSettings().videoNegotiated);
    // Each other presenter's tile: a black 640x480 placeholder in its routed slot, owned by it.
    for (uint32_t owner : {kFar, kOther}) {
        SCOPED_TRACE(owner);
        uint32_t tile = 0;
        ASSERT_TRUE(waitFor([&] {
            const auto routed = channel->routerState();
            const auto& items = routed.chain.items;
            const auto at = std::find(items.begin(), items.end(), owner);
            if (at == items.end()) return false;
            tile = uint32_t(at - items.begin());
            const int32_t slot = routed.slotAt(tile);
            return holdsPlaceholder(*channel, slot < 0 ? tile : uint32_t(slot), owner);
        }));
        std::shared_ptr<qv::ViE::Frame> frame;
        ASSERT_TRUE(waitFor([&] {
            frame = channel->lockRenderFrame(tile);
            if (frame && frame->owner() == owner && frame->picture()) return true;
            if (frame) channel->releaseRenderFrame(frame);
            return false;
        }));
        EXPECT_EQ(frame->width(), 640u);
        EXPECT_EQ(frame->height(), 480u);
        EXPECT_EQ(frame->picture()->dataY()[0], 0);
        EXPECT_TRUE(frame->bss());
        channel->releaseRenderFrame(frame);
        // Every statistics tick shows the placeholder's black picture again.
        const auto routed = channel->routerState();
        const int32_t slot = routed.slotAt(tile);
        const auto stream = channel->receiveStream(slot < 0 ? tile : uint32_t(slot));
        ASSERT_TRUE(stream);
        const uint64_t before = stream->sequence();
        onEngine([&] { channel->onStatsTimer(); });
        EXPECT_GT(stream->sequence(), before);
    }
    EXPECT_EQ(log.countContaining("Channel(id=1) got sessionID=" + std::to_string(kSid)), 1u);
    EXPECT_EQ(channel->transport(), nullptr);
}

TEST_F(SlotStreams, DroppingTheVideoMidCallLeavesPlaceholdersForItsSendersAndClosesTheTransport)
{
    qv::VideoEngine facade(session);
    channel = startVideo(facade, portA, true);
    ASSERT_TRUE(channel);
    route(*channel, {kFar, kQuiet1, kQuiet2, kOther}); // slots 0-3
    inject(slotSsrc(3, kSid), {kOther}, true, 1);
    inject(slotSsrc(0, kSid), {kFar}, true, 2);
    ASSERT_TRUE(channel->receiveStream(0) && channel->receiveStream(3));
    ASSERT_TRUE(channel->receiveStream(3)->mediaStream());
    // The call's media is up; the signalling takes the video away: the channel stays for the camera.
    dispatcher()->onCallState(4);
    dispatcher()->removeEngine(8);
    loop.run([] {});
    onEngine([] {});
    EXPECT_EQ(dispatcher()->getEngine(8), channel);
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1): video media is not attached"));
    EXPECT_TRUE(holdsPlaceholder(*channel, 0, kFar));
    EXPECT_TRUE(holdsPlaceholder(*channel, 3, kOther));
    const auto released = [&] {
        return loop.run([&] { return channel->transport() == nullptr && channel->destination().port() == 0; });
    };
    ASSERT_TRUE(waitFor(released));
    // Video again: a new transport to the bridge, and a sender's key frame decodes in its slot again.
    dispatcher()->addEngine(8, channel);
    dispatcher()->setupVideo({"127.0.0.1", portA});
    loop.run([] {});
    onEngine([] {});
    EXPECT_TRUE(log.has(Log::EVT, "Channel(id=1): video media is attached"));
    ASSERT_TRUE(loop.run([&] { return channel->transport() && !channel->transport()->isClosed(); }));
    inject(slotSsrc(3, kSid), {kOther}, true, 3);
    ASSERT_TRUE(channel->receiveStream(3));
    EXPECT_FALSE(channel->receiveStream(3)->parameters().placeholder);
    EXPECT_TRUE(channel->receiveStream(3)->mediaStream());
}

TEST_F(SlotStreams, WithoutTheVideoMediaTheLoudestOtherSpeakerBecomesTheSidebarsPrimaryOnTheThirdTick)
{
    std::string roster;
    for (uint32_t sid : {kSid, kFar, kOther}) roster += joinLine(sid);
    loop.run([&] { session->getController().parseRT(roster + "NOTIFY-ENDOFJOINING\n", false); });
    qv::VideoEngine facade(session);
    facade.setCaptureDevice(qv::ViE::Device("test-pattern-camera", "Test Pattern Camera"),
                            {640, 360, 30, qv::ViE::PF_I420, 0});
    EXPECT_TRUE(facade.setViewLayout(0, 25, false, false).ok()); // Sidebar
    facade.applySettings();
    channel = std::dynamic_pointer_cast<qv::ViE::Channel>(dispatcher()->getEngine(8));
    ASSERT_TRUE(channel);
    // The primary tile holds a placeholder of another member first.
    uint32_t first = 0;
    ASSERT_TRUE(waitFor([&] {
        const auto stream = channel->receiveStream(0);
        first = stream ? stream->source().owner : 0;
        return (first == kFar || first == kOther) && holdsPlaceholder(*channel, 0, first);
    }));
    const uint32_t loud = first == kFar ? kOther : kFar;
    // The other one speaks (a level that changes ranks; a steady one would not).
    session->getController().updateLevels({{loud, 2}});
    session->getController().updateLevels({{loud, 9}});
    session->getController().updateLevels({{loud, 4}});
    for (int tick = 1; tick <= 2; ++tick) {
        onEngine([&] { channel->onStatsTimer(); });
        onEngine([] {});
        EXPECT_TRUE(holdsPlaceholder(*channel, 0, first)) << "tick " << tick;
    }
    onEngine([&] { channel->onStatsTimer(); });
    EXPECT_TRUE(waitFor([&] { return holdsPlaceholder(*channel, 0, loud); }));
    EXPECT_EQ(channel->routerState().chain.primaryId, loud);
}
