// The media dispatcher's video side: the video channel's events reach the session's video agent on
// the service loop, only while the dispatcher holds a video channel (the camera failure also
// without one), and nothing after the dispatcher stopped; the call's video settings wait for a
// channel, which the call's media (state 4) or a named camera makes.
#include "../Common/ServiceAside.h"
#include "../MediaTestSupport/LoopThread.h"
#include "../ViETestSupport/QuietAgent.h"
#include "MediaDispatcher.h"
#include "ViE/Channel.h"
#include "ViE/Engine.h"
#include "ViE/VideoEngine.h"
#include "VoIPSession.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/post.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

class RecordingAgent final : public ViETest::QuietAgent {
public:
    void onVideoStreamsChanged(const std::map<uint32_t, uint32_t>&, uint32_t) override { heard.push_back("streams"); }
    void onVideoStreamingStatusChanged(bool on) override { heard.push_back(on ? "streaming on" : "streaming off"); }
    void onPresentersChainChanged(int32_t kind, const std::vector<uint32_t>& sessions, uint32_t value) override
    {
        heard.push_back("chain " + std::to_string(kind) + " " + std::to_string(sessions.size()) + " " +
                        std::to_string(value));
    }
    void onVideoPresentersStackUpdated(uint32_t a, uint32_t b) override
    {
        heard.push_back("stack " + std::to_string(a) + " " + std::to_string(b));
    }
    void onVideoRewindingEnded() override { heard.push_back("rewound"); }
    void onVideoOveruseDetected(uint32_t sources) override { heard.push_back("overuse " + std::to_string(sources)); }
    void onStartCaptureDeviceFailure(const qv::ViE::Device& device, const qv::ViE::DevCapability&, bool flag) override
    {
        heard.push_back("camera " + device.name() + (flag ? " final" : ""));
    }
    std::vector<std::string> heard; // the service loop only
};

class VideoForwarders : public ::testing::Test {
protected:
    voiptest::ServiceAside aside; // a video engine of its own
    void SetUp() override { qv::ViE::Engine::startup({}); }
    void TearDown() override { qv::ViE::Engine::shutdown(); }

    void everyEvent(qv::MediaDispatcher& d)
    {
        d.onVideoStreamingStatusChanged(true);
        d.onPresentersChainChanged(1, {7, 8}, 3);
        d.onVideoPresentersStackUpdated(1, 4);
        d.onVideoRewindingEnded();
        d.onVideoOveruseDetected(5);
        d.onVideoStreamsChanged(); // no new picture: the agent is not told
        d.onStartCaptureDeviceFailure(qv::ViE::Device("cam", "Cam"), {}, true);
    }
    std::vector<std::string> heard()
    {
        return loop.run([this] { return std::exchange(agent.heard, {}); });
    }

    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    MediaTest::LoopThread loop;
    std::shared_ptr<qv::VoIPSession> session = std::make_shared<qv::VoIPSession>();
    RecordingAgent agent;
    qv::VideoEngine facade{session};
};

TEST_F(VideoForwarders, EventsReachTheAgentOnlyWithAVideoChannelAndNotAfterTheStop)
{
    facade.setAgent(&agent);
    auto d = std::make_shared<qv::MediaDispatcher>(session, loop.loop);

    everyEvent(*d); // no video channel: only the camera failure
    EXPECT_EQ(heard(), (std::vector<std::string>{"camera Cam final"}));

    auto channel = qv::ViE::Engine::instance()->createChannel(loop.loop);
    ASSERT_NE(channel, nullptr);
    d->addEngine(8, channel);
    everyEvent(*d);
    EXPECT_EQ(heard(), (std::vector<std::string>{"streaming on", "chain 1 2 3", "stack 1 4", "rewound", "overuse 5",
                                                 "camera Cam final"}));

    facade.setAgent(nullptr); // no agent: nothing, and nothing fails
    everyEvent(*d);
    EXPECT_TRUE(heard().empty());

    facade.setAgent(&agent);
    d->stop();
    everyEvent(*d);
    EXPECT_TRUE(heard().empty());
    loop.run([] {});
}

TEST_F(VideoForwarders, SettingsWaitForTheCallsMediaWhichMakesTheChannelThatKeepsThemUntilTheCallCloses)
{
    auto d = std::make_shared<qv::MediaDispatcher>(session, loop.loop);
    qv::VideoEngine::Settings settings;
    settings.viewLayout = qv::VideoEngine::Gallery;
    settings.receiveStreams = 9;
    settings.forceRefresh = true;
    d->setVideoSettings(settings); // no camera, no channel: they wait
    EXPECT_TRUE(d->videoSettingsPending());
    EXPECT_EQ(d->getEngine(8), nullptr);
    EXPECT_FALSE(d->videoSettings().forceRefresh); // acts once

    loop.run([&] { d->onCallState(4); });
    auto channel = std::dynamic_pointer_cast<qv::ViE::Channel>(d->getEngine(8));
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(d->videoSettingsPending());
    EXPECT_EQ(channel->videoSettings().receiveStreams, 9u);
    EXPECT_EQ(channel->videoSettings().viewLayout, uint32_t(qv::VideoEngine::Gallery));

    d->removeEngine(8); // kept while the call's media is up
    loop.run([] {});
    EXPECT_EQ(d->getEngine(8), channel);
    settings.receiveStreams = 4;
    d->setVideoSettings(settings); // applied at once
    EXPECT_EQ(channel->videoSettings().receiveStreams, 4u);

    loop.run([&] { d->onCallState(7); });
    EXPECT_EQ(d->getEngine(8), nullptr);
    EXPECT_TRUE(channel->isStopped());
    d->setVideoSettings(settings);
    EXPECT_TRUE(d->videoSettingsPending());
    d->stop();
    loop.run([] {});
}

// Settings that drop the video channel remove it as removeEngine does: without a voice engine the
// level timer goes too.
TEST_F(VideoForwarders, SettingsThatDropTheChannelEndTheLevelTimerWithoutVoice)
{
    auto d = std::make_shared<qv::MediaDispatcher>(session, loop.loop);
    d->addEngine(1, std::make_shared<qv::MediaEngine>(1, loop.loop));
    d->stopEngines(); // the level timer outlives the engines
    loop.run([&] {
        d->onCallState(4);
        d->onCallState(6);
    });
    ASSERT_NE(std::dynamic_pointer_cast<qv::ViE::Channel>(d->getEngine(8)), nullptr);
    ASSERT_TRUE(d->levelTimerRunning());
    d->setVideoSettings({}); // no camera, the call's media is going, not the signalling's video
    loop.run([] {});
    EXPECT_EQ(d->getEngine(8), nullptr);
    EXPECT_FALSE(d->levelTimerRunning());
    d->stop();
    loop.run([] {});
}

TEST_F(VideoForwarders, SettingsForAChannelAreAppliedWhenTheCallReturnsAndOnTheEnginesLoopAfterIt)
{
    TestSupport::LogCapture log;
    auto d = std::make_shared<qv::MediaDispatcher>(session, loop.loop);
    loop.run([&] { d->onCallState(4); });
    ASSERT_NE(std::dynamic_pointer_cast<qv::ViE::Channel>(d->getEngine(8)), nullptr);
    const std::string started = " Starting capture module with native capability: w=";
    qv::VideoEngine::Settings settings;
    settings.captureDevice = qv::ViE::Device("test-pattern-camera", "Test Pattern Camera");
    settings.captureCapability = {1280, 720, 30, qv::ViE::PF_I420, 0};
    d->setVideoSettings(settings);
    EXPECT_EQ(log.countContaining(started + "1280"), 1u); // the channel's camera is open already

    // On the engine's loop nothing waits (that would never end): the camera follows after the task.
    settings.captureCapability = {640, 360, 30, qv::ViE::PF_I420, 0};
    auto done = std::make_shared<std::promise<void>>();
    auto returned = done->get_future();
    boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [&, done] {
        d->setVideoSettings(settings);
        done->set_value();
    });
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return returned.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.countContaining(started + "640") == 1; }));

    loop.run([&] { d->onCallState(7); });
    d->stop();
    loop.run([] {});
}

} // namespace
