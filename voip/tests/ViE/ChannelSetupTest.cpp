// The video channel's blocking entry points: a setup record with the call's destination and own
// id, start (which starts nothing), stop returning once the streams are down, and the media
// encryption switch.
#include "../Common/ServiceAside.h"
#include "../MediaTestSupport/LoopThread.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/P2B/BridgeRTPTransport.h"
#include "MediaEncryption.h"
#include "SBCInfo.h"
#include "ViE/Channel.h"
#include "ViE/ChannelSettings.h"
#include "ViE/Engine.h"
#include "ViE/PresentersChain.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

using qv::ViE::ChannelSettings;

// Two threads matter besides the test's own. The channel is created, set up and stopped on the
// media loop through loop.run(), which waits and returns the result, while its slots, chains and
// statistics are driven on the engine's event loop through posted tasks. A test must wait for a
// posted task before it reads what the task wrote.
class ViEChannelSetup : public ::testing::Test {
protected:
    voiptest::ServiceAside aside; // a video engine of its own
    void SetUp() override
    {
        qv::ViE::Engine::startup({});
        channel = loop.run([&] { return qv::ViE::Engine::instance()->createChannel(loop.loop); });
        ASSERT_TRUE(channel);
        auto sbc = std::make_shared<qv::SBCInfo>();
        {
            // The record has its own lock, which is held for the write and released before the
            // channel gets the record.
            Utils::MutexLock sbcLock(sbc->lock);
            sbc->sid = 0x123456;
        }
        // No session is given: the channel works here from the SBC record alone.
        channel->setSession(nullptr, sbc);
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a failed ASSERT in SetUp, so there may be no channel to
        // stop.
        if (channel) loop.run([&] { channel->stop(); });
        channel.reset();
        // An empty task that waits its turn: what the stop and the release left on the loop runs
        // before the engine is shut down.
        loop.run([] {});
        qv::ViE::Engine::shutdown();
    }
    static ChannelSettings::Endpoint endpoint(uint16_t port)
    {
        return {boost::asio::ip::make_address("127.0.0.1"), port};
    }

    TestSupport::LogCapture log;
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    // Declared before the channel, so the loop outlives it should the fixture be destroyed with
    // the channel still held.
    MediaTest::LoopThread loop;
    std::shared_ptr<qv::ViE::Channel> channel;
};

TEST(ViEChannelSettings, DefaultsAndTheFacadesSettingsBothWays)
{
    const ChannelSettings none;
    // The any address with port 0 stands for no destination, and with it setup() makes no
    // transport.
    EXPECT_EQ(none.destination, ChannelSettings::Endpoint(boost::asio::ip::address_v4::any(), 0));
    EXPECT_EQ(none.receiveStreams, 25u);
    EXPECT_TRUE(none.captureOveruseHandling && none.renderOveruseHandling && none.selfViewStream && none.selfMirroring);
    EXPECT_FALSE(none.mediaAttached || none.conferenceMode || none.forceCaptureOveruse || none.externalCapture);

    // Values that differ from the defaults, such as 9 streams against 25 and mirroring off against
    // on, so a field lost in either direction shows.
    qv::VideoEngine::Settings s;
    s.captureDevice = qv::ViE::Device("cam", "Cam");
    s.receiveStreams = 9;
    s.viewLayout = qv::VideoEngine::Gallery;
    s.minTileSize = {320, 180};
    s.sourcesQuality = {{1, 2}};
    s.captureOveruse = true;
    s.renderOveruseHandling = false;
    s.selfMirroring = false;
    const auto c = ChannelSettings::from(s, {boost::asio::ip::make_address("127.0.0.1"), 9}, 77, true);
    EXPECT_EQ(c.sessionId, 77u);
    EXPECT_EQ(c.destination.port(), 9);
    // The facade's captureOveruse is called forceCaptureOveruse on the channel's side and must
    // come back under its first name.
    EXPECT_TRUE(c.forceCaptureOveruse);
    const auto back = c.videoSettings();
    EXPECT_EQ(back.captureDevice, s.captureDevice);
    EXPECT_EQ(back.receiveStreams, 9u);
    EXPECT_EQ(back.viewLayout, s.viewLayout);
    EXPECT_EQ(back.minTileSize, s.minTileSize);
    EXPECT_EQ(back.sourcesQuality, s.sourcesQuality);
    EXPECT_TRUE(back.captureOveruse);
    EXPECT_FALSE(back.renderOveruseHandling);
    EXPECT_FALSE(back.selfMirroring);
    EXPECT_TRUE(back.videoNegotiated); // media attached
}

TEST_F(ViEChannelSetup, SetupAppliesBeforeItReturnsAndMakesTheTransportOnceWithTheEncryptionSetEarlier)
{
    // There is no encryption object yet, so switching it off has nothing to act on.
    channel->setMediaEncryption(false); // nothing
    // The qualified name reaches the media base's setter, which takes the encryption object; the
    // channel's own function of that name is the switch that takes a bool. The suite uses a
    // 16-byte key and a 14-byte salt, hence 30 characters.
    channel->qv::MediaEngine::setMediaEncryption(std::make_shared<qv::MediaEncryption>(
        qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, std::string(30, 'a')}},
        qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, std::string(30, 'b')}}));
    channel->setMediaEncryption(true); // no transport yet: kept for it
    ChannelSettings settings;
    settings.receiveStreams = 4;
    // Settings are taken over even when there is no destination to make a transport for.
    loop.run([&] { channel->setup(settings); }); // no destination: none made
    EXPECT_EQ(channel->videoSettings().receiveStreams, 4u);
    EXPECT_EQ(channel->transport(), nullptr);

    settings.destination = endpoint(4000);
    settings.receiveStreams = 6;
    loop.run([&] { channel->setup(settings); });
    EXPECT_EQ(channel->videoSettings().receiveStreams, 6u); // applied before setup returned
    ASSERT_NE(channel->transport(), nullptr);
    EXPECT_EQ(channel->destination(), endpoint(4000));
    // The encryption was handed over before any transport existed, so the new bridge must have
    // picked it up when it was made. It is asked on the media loop, where the transport is used.
    EXPECT_TRUE(loop.run([&] { return channel->transport()->bridge().hasEncryption(); }));
    // Kept to compare identity: a second setup with an equal destination must not replace the
    // transport.
    auto* first = channel->transport();
    loop.run([&] { channel->setup(settings); }); // the same destination: the same transport
    EXPECT_EQ(channel->transport(), first);
    // Logged once, when it is new.
    const std::string id = std::to_string(channel->id());
    EXPECT_EQ(log.count("Channel(id=" + id + ") got new destination (127.0.0.1:4000)"), 1u);
    EXPECT_EQ(log.countContaining("got new destination"), 1u);
}

TEST_F(ViEChannelSetup, TheClientConfigUpdatesTheSourcesQualityEvenWithoutATransportPair)
{
    ChannelSettings settings; // no destination: no transport pair
    loop.run([&] { channel->setup(settings); });
    ASSERT_EQ(channel->transport(), nullptr);
    // Optional, so that a value never written differs from the -1 that means no quality is asked
    // for.
    std::optional<int32_t> before, after;
    std::promise<void> done;
    // The three steps run as one task on the engine's loop, so nothing else on that loop comes
    // between the readings. Capturing locals by reference works because the test waits for the
    // promise before it leaves.
    boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [&] {
        // Bit 0 alone: only slot 0 is active.
        channel->onSlotMask(0x1);
        before = channel->sourceQualityForTests(0);
        channel->updateClientConfig();
        after = channel->sourceQualityForTests(0);
        done.set_value();
    });
    done.get_future().wait();
    EXPECT_EQ(before, -1); // the slot mask alone asks for nothing
    ASSERT_TRUE(after);
    EXPECT_NE(*after, -1);
    EXPECT_EQ(log.countContaining("Client config is updated"), 0u); // nothing to send it on
}

TEST_F(ViEChannelSetup, TheMediaBasesEncryptionReachesTheTransportAndItsRemovalChangesNothing)
{
    ChannelSettings settings;
    settings.destination = endpoint(4002);
    loop.run([&] { channel->setup(settings); });
    ASSERT_NE(channel->transport(), nullptr);
    // Checked first, so the encryption seen later must come from the call below and not from the
    // setup.
    EXPECT_FALSE(loop.run([&] { return channel->transport()->bridge().hasEncryption(); }));
    loop.run([&] {
        channel->qv::MediaEngine::setMediaEncryption(std::make_shared<qv::MediaEncryption>(
            qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, std::string(30, 'a')}},
            qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, std::string(30, 'b')}}));
    });
    EXPECT_TRUE(loop.run([&] { return channel->transport()->bridge().hasEncryption(); }));
    // setMediaEncryption(false): the transport keeps its object.
    loop.run([&] { channel->qv::MediaEngine::setMediaEncryption(nullptr); });
    // Handing over null does not clear the bridge: once set, its encryption stays for the
    // transport's life here.
    EXPECT_TRUE(loop.run([&] { return channel->transport()->bridge().hasEncryption(); }));
}

TEST_F(ViEChannelSetup, ASetupThatChangesNothingAnnouncesNothing)
{
    ChannelSettings settings;
    settings.destination = endpoint(4012);
    settings.receiveStreams = 4;
    loop.run([&] { channel->setup(settings); });
    ASSERT_NE(channel->transport(), nullptr);
    // The RTCP the channel handed its transport (sent or not), the transport's own pings left out.
    const auto handed = [&] {
        // Sent and failed packets are added, so the result does not depend on whether the socket
        // took them, and pings are subtracted because the transport sends those by itself. With 3
        // sent, 1 failed and 2 pings the channel handed over 2. The counters are read on the media
        // loop.
        return loop.run([&] {
            const qv::MTE::RTPStats& s = channel->transport()->bridge().stats();
            return s.rtcpSent.load() + s.rtcpSentFail.load() - s.rtcpPing.load();
        });
    };
    const uint32_t announced = handed();
    EXPECT_GE(announced, 1u) << "the first setup announces the client config";
    const std::string id = "Channel(id=" + std::to_string(channel->id()) + ")";
    // The count of this channel's lines so far. It has to stay the same across a setup with equal
    // settings.
    const size_t lines = log.countContaining(id);
    loop.run([&] { channel->setup(settings); });
    EXPECT_EQ(handed(), announced);
    EXPECT_EQ(log.countContaining(id), lines) << "and logs nothing";
    settings.sourcesQuality = {{0, qv::ViE::QT_180P}};
    loop.run([&] { channel->setup(settings); });
    // Exactly one more: a change of one setting leads to one announcement, not to one per setting.
    EXPECT_EQ(handed(), announced + 1) << "a changed setting is announced";
}

TEST_F(ViEChannelSetup, OveruseSwitchesApplyTheForcedStatesBeforeTheHandling)
{
    ChannelSettings settings;
    settings.forceCaptureOveruse = true;
    settings.captureOveruseHandling = false;
    settings.forceRenderOveruse = true;
    settings.renderOveruseHandling = false;
    loop.run([&] { channel->setup(settings); });
    std::vector<std::string> order;
    // The outer loop follows the log, so the result has the order in which the lines were written,
    // whatever the order of the inner list. The comparison also fails if a line is missing or
    // comes twice.
    for (const auto& text : log.texts())
        for (const char* line : {"Force capture overuse is enabled", "Force render overuse is enabled",
                                 "Capturing overuse handling is disabled", "Rendering overuse handling is disabled"})
            if (text == line) order.push_back(text);
    EXPECT_EQ(order, (std::vector<std::string>{"Force capture overuse is enabled", "Force render overuse is enabled",
                                               "Capturing overuse handling is disabled",
                                               "Rendering overuse handling is disabled"}));
}

TEST_F(ViEChannelSetup, TheClientConfigAsksTheQualitiesOfTheChainsLayoutNotOfTheSettings)
{
    // Before any chain nothing is asked for; a chain of the Sidebar (the layout's default) makes
    // slot 0 its main tile, asked at the largest tile's quality though the settings name the Gallery.
    ChannelSettings settings;
    settings.destination = endpoint(4004);
    settings.viewLayout = qv::VideoEngine::Gallery;
    settings.receiveStreams = 1;
    // The two tile sizes lie far apart, so the quality asked for tells which of them was used.
    settings.minTileSize = {320, 180};
    settings.maxTileSize = {1280, 720};
    loop.run([&] { channel->setup(settings); });
    // The config can be logged more than once, so the newest line is the one that counts. It is
    // empty while there is none.
    const auto lastConfig = [&] {
        std::string last;
        for (const auto& text : log.texts())
            if (text.find("Client config is updated") != std::string::npos) last = text;
        return last;
    };
    ASSERT_TRUE(TestSupport::waitFor([&] { return !lastConfig().empty(); }));
    // Without a chain no slot is active, although the settings allow one stream.
    EXPECT_NE(lastConfig().find("mask=0x0, num_of_slots=0"), std::string::npos) << lastConfig();
    qv::ViE::PresentersChain chain;
    // One presenter, so only slot 0 is filled.
    chain.append(0x654321);
    std::promise<void> routed;
    boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [&] {
        channel->onChainChanged(0, chain);
        routed.set_value();
    });
    // The task uses the local chain by reference, so the test has to wait until it has run.
    routed.get_future().get();
    // Slot 0 at the quality of the 1280 x 720 maximum tile. The bracket right after it means that
    // no second slot is asked for.
    const std::string main = "slots=[0:" + std::to_string(qv::ViE::QT_720P) + "] ";
    EXPECT_TRUE(TestSupport::waitFor([&] { return lastConfig().find(main) != std::string::npos; })) << lastConfig();
}

TEST_F(ViEChannelSetup, ThePeerToPeerSwitchKeepsTheActiveSlotsOfTheRoutedChain)
{
    // The switch's mask of 16 slots goes through the router: only the slots the chain routes are
    // active, so the viewer is not told of sixteen tiles.
    loop.run([&] { channel->setup(ChannelSettings()); });
    // Runs a function on the engine's loop and waits for its value. It must not be called on that
    // loop itself, where it would wait for a task queued behind it.
    auto onEngine = [](auto fn) {
        std::promise<uint32_t> done;
        boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [&] { done.set_value(fn()); });
        return done.get_future().get();
    };
    qv::ViE::PresentersChain chain;
    chain.append(0x654321);
    chain.append(0x654322);
    const uint32_t routed = onEngine([&] {
        channel->onChainChanged(0, chain);
        return channel->activeSlotMask();
    });
    // Two presenters take slots 0 and 1, so the mask is 1 + 2 = 3.
    ASSERT_EQ(routed, 0x3u);
    // Selects the peer-to-peer path, which brings the mask of 16 slots.
    loop.run([&] { channel->onTransportSelected(2, true); });
    // The switch runs on the engine's loop; a task posted after it sees its result.
    EXPECT_EQ(onEngine([&] { return channel->activeSlotMask(); }), routed);
    // The wide mask must not show in the log either, not even for a moment before the router cuts
    // it down.
    EXPECT_EQ(log.countContaining("number of streams is 16"), 0u);
}

TEST_F(ViEChannelSetup, SetupOnTheEnginesOwnLoopAppliesInPlace)
{
    // Waiting there for a step posted behind itself would stop the engine's loop for good.
    ChannelSettings settings;
    settings.receiveStreams = 7;
    // Shared with the task: if the wait below times out, the test leaves while the task may still
    // run, and the promise must then outlive this body. The settings are copied into the task for
    // the same reason.
    auto ran = std::make_shared<std::promise<void>>();
    auto future = ran->get_future();
    boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [this, settings, ran] {
        channel->setup(settings.videoSettings());
        ran->set_value();
    });
    // Bounded, so that a setup waiting for its own loop fails the test instead of hanging it.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(channel->videoSettings().receiveStreams, 7u);
}

TEST_F(ViEChannelSetup, StartStartsNothingAndStopReturnsWithTheCameraStopped)
{
    channel->start();
    EXPECT_TRUE(log.has(Log::FLT, "[!] ViE::Channel::onStart() - please use setup() instead"));

    ChannelSettings settings;
    settings.captureDevice = qv::ViE::Device("test-pattern-camera", "Test Pattern Camera");
    settings.captureCapability = {640, 360, 30, qv::ViE::PF_I420, 0};
    settings.destination = endpoint(4002);
    loop.run([&] { channel->setup(settings); });
    // The leading space belongs to the logged text, which is matched as a whole.
    const std::string started =
        " Capture module for channel(id=" + std::to_string(channel->id()) + ") has been started";
    // The camera may start after setup() has returned, so its line is waited for.
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.has(Log::INF, started); }));
    auto onEngine = [](auto fn) {
        std::promise<bool> done;
        boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [&] { done.set_value(fn()); });
        return done.get_future().get();
    };
    EXPECT_TRUE(onEngine([&] { return channel->hasCallForTests(); }));
    // The checks that follow do not wait: by the time stop() returns, the call object must be gone
    // and the camera's stop logged.
    loop.run([&] { channel->stop(); });
    EXPECT_FALSE(onEngine([&] { return channel->hasCallForTests(); })) << "stop releases the call object";
    EXPECT_TRUE(log.has(Log::INF,
                        " Capture module for channel(id=" + std::to_string(channel->id()) + ") has been stopped"));
    // A stopped channel is not revived by a later setup, which only logs a warning. TearDown stops
    // this channel again, so stop() has to bear a second call.
    loop.run([&] { channel->setup(settings); });
    EXPECT_TRUE(log.has(Log::WRN,
                        "Channel(id=" + std::to_string(channel->id()) + ") can't be configured: already stopped"));
}

} // namespace

TEST_F(ViEChannelSetup, TheCamerasQualityIsTheChannelsSendQualityUntilTheCameraStops)
{
    ChannelSettings settings;
    settings.captureDevice = qv::ViE::Device("test-pattern-camera", "Test Pattern Camera");
    settings.captureCapability = {640, 360, 30, qv::ViE::PF_I420, 0};
    settings.destination = endpoint(4002);
    // No camera has run yet, so there is no quality to send.
    EXPECT_EQ(channel->sendQuality(), -1);
    loop.run([&] { channel->setup(settings); });
    const std::string line = "Channel(id=" + std::to_string(channel->id()) + ") updated send quality to ";
    // The number logged for 640 x 360 is 1, which the next check ties to QT_360P.
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.has(Log::EVT, line + "1"); }));
    EXPECT_EQ(channel->sendQuality(), qv::ViE::QT_360P);
    loop.run([&] { channel->stop(); });
    // Not waited for: the stop has to reset the quality before it returns.
    EXPECT_TRUE(log.has(Log::EVT, line + "-1"));
    EXPECT_EQ(channel->sendQuality(), -1);
}

TEST_F(ViEChannelSetup, RenderFormatReachesTheOwnPicturesAndIsLoggedWhenItDiffersFromI420)
{
    const std::string line = "Channel(id=" + std::to_string(channel->id()) + ") got render format: ";
    ChannelSettings settings;
    settings.renderFormat = qv::ViE::PF_YV12;
    loop.run([&] { channel->setup(settings); }); // the first setup already differs from I420
    // Read right after setup() returned, so the format must have reached the preview stream by
    // then.
    EXPECT_EQ(channel->previewStream()->renderFormat(), uint32_t(qv::ViE::PF_YV12));
    EXPECT_EQ(log.count(line + qv::ViE::pixelFormatName(qv::ViE::PF_YV12)), 1u);
    loop.run([&] { channel->setup(settings); }); // unchanged: no new line
    EXPECT_EQ(log.countContaining("got render format"), 1u);
    settings.renderFormat = qv::ViE::PF_I420;
    loop.run([&] { channel->setup(settings); });
    EXPECT_EQ(channel->previewStream()->renderFormat(), uint32_t(qv::ViE::PF_I420));
    // The comparison is with the format in force and not with I420, so going back to I420 is a
    // change and is logged too.
    EXPECT_EQ(log.count(line + qv::ViE::pixelFormatName(qv::ViE::PF_I420)), 1u);
}

TEST_F(ViEChannelSetup, StatisticsTickTellsTheObserverTheLargestTilesQualityAndTheStreamsAsked)
{
    ChannelSettings settings;
    settings.minTileSize = {320, 180};
    // The maximum tile is 640 x 360 and the minimum 320 x 180, so an answer taken from the wrong
    // one would name another quality.
    settings.maxTileSize = {640, 360};
    settings.receiveStreams = 4;
    loop.run([&] { channel->setup(settings); });
    // Shared with the posted task, which may outlive this body if the wait below times out.
    auto read = std::make_shared<std::promise<qv::ViE::QualityStats>>();
    auto future = read->get_future();
    boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [this, read] {
        // The tick is called directly, so the test does not depend on the timer's period, and the
        // statistics are read in the same task.
        channel->onStatsTimer();
        read->set_value(channel->stats().render);
    });
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto render = future.get();
    EXPECT_EQ(render.requestedQuality, qv::ViE::qualityTypeForSize({640, 360}));
    // Rules out a fixed 720p answer that ignores the tile sizes.
    EXPECT_NE(render.requestedQuality, int32_t(qv::ViE::QT_720P));
    EXPECT_EQ(render.requestedStreams, 4u);
}

TEST_F(ViEChannelSetup, SpectatorModePausesTheSendStreamAtEverySetup)
{
    ChannelSettings settings;
    settings.spectatorMode = true;
    loop.run([&] { channel->setup(settings); });
    // The pause follows the setting both ways: a later setup without spectator mode has to lift it
    // again.
    EXPECT_TRUE(channel->sendStream()->sendPaused());
    settings.spectatorMode = false;
    loop.run([&] { channel->setup(settings); });
    EXPECT_FALSE(channel->sendStream()->sendPaused());
}

TEST_F(ViEChannelSetup, ThePeerToPeerSwitchLetsOnlyTheSelectedPathDeliver)
{
    ChannelSettings settings;
    settings.destination = endpoint(4010);
    loop.run([&] { channel->setup(settings); });
    ASSERT_NE(channel->transport(), nullptr);
    // Asks on the media loop whether the bridge still delivers what it receives.
    auto bridgeReceives = [&] { return loop.run([&] { return channel->transport()->bridge().receiving(); }); };
    // A new transport starts with the bridge delivering, before any path has been selected.
    EXPECT_TRUE(bridgeReceives());
    loop.run([&] { channel->onTransportSelected(1, true); }); // the bridge's own selection: no switch
    EXPECT_TRUE(bridgeReceives());
    loop.run([&] { channel->onTransportSelected(2, true); });
    // With path 2 selected the bridge falls silent, so the same media cannot arrive over both
    // paths.
    EXPECT_FALSE(bridgeReceives());
    // Path 2 is deselected without naming another, and the bridge takes over again by itself.
    loop.run([&] { channel->onTransportSelected(2, false); });
    EXPECT_TRUE(bridgeReceives());
    const std::string id = std::to_string(channel->id());
    // Waited for, since the line may be written after onTransportSelected() has returned.
    EXPECT_TRUE(TestSupport::waitFor([&] { return log.has(Log::EVT, "Channel(id=" + id + ") is disconnected from p2p"); }));
}
