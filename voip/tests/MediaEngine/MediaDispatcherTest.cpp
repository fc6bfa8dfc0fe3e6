// The media dispatcher and the engine base over a fake voice channel.
#include "../MediaTestSupport/FakeEngines.h"
#include "../MediaTestSupport/LoopThread.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "MediaDispatcher.h"
#include "MediaParams.h"
#include "Notice.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"
#include "VoIPException.h"
#include "VoIPSession.h"
#include "ViE/PresentersRelay.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace {

using MediaTest::FakeVoiceChannel;
using TestSupport::waitFor;

// Drives a real dispatcher over fake voice channels: a test adds engines, calls the dispatcher,
// lets the loop catch up with drain() and then reads what the fakes recorded. Every test that
// makes a dispatcher ends with its stop() and a last drain(), so that work the stop posted runs
// while the fixture is still alive. The tests of parameter sets go one step further back and let
// apply() hand over or refuse the engines.
class MediaDispatcherTest : public ::testing::Test {
protected:
    // The first argument is null, so these dispatchers run without a client. The last one supplies
    // the session id: the fixed 4711 turns up in the settings a voice channel gets from
    // setupVoice().
    std::shared_ptr<qv::MediaDispatcher> make()
    {
        return std::make_shared<qv::MediaDispatcher>(nullptr, loop.loop, [] { return 4711u; });
    }
    // Waits until everything posted so far has run.
    void drain()
    {
        // The empty step is queued like any other, so once it has run the steps posted before it
        // have run too. Reading a fake without this wait would race with the loop.
        loop.run([] {});
    }

    // Members are destroyed in reverse order: the loop goes first and the holder of the fake
    // engines outlives it. Keep this order.
    MediaTest::ScopedFakeEngines engines;
    MediaTest::LoopThread loop;
};

TEST_F(MediaDispatcherTest, DigitsBecomeEventsAndOthersAreSkipped)
{
    TestSupport::LogCapture log;
    auto d = make();
    auto voice = std::make_shared<FakeVoiceChannel>(loop.loop);
    d->addEngine(1, voice);
    d->sendDTMF("12*#");
    d->sendDTMF("1A2");
    drain();
    // The star becomes event 10 and the hash 11. In "1A2" the letter is dropped with a log line
    // and does not end the string, so 1 and 2 both arrive.
    EXPECT_EQ(voice->events, (std::vector<int32_t>{1, 2, 10, 11, 1, 2}));
    EXPECT_TRUE(log.has("Skipping wrong DTMF symbol: [A]"));
    d->stop();
    drain();
}

// Only the final digit of each string carries the last-digit flag, also when a skipped symbol ends it.
TEST_F(MediaDispatcherTest, TheFinalDigitOfAStringIsMarkedLast)
{
    auto d = make();
    auto voice = std::make_shared<FakeVoiceChannel>(loop.loop);
    d->addEngine(1, voice);
    d->sendDTMF("12*#");
    d->sendDTMF("7");
    d->sendDTMF("34x");
    d->sendDTMF("x");
    drain();
    EXPECT_EQ(voice->events, (std::vector<int32_t>{1, 2, 10, 11, 7, 3, 4}));
    // "12*#" gives three unmarked digits and a marked hash, and "7" is first and last at once. In
    // "34x" the skipped x leaves 4 as the final digit, so 4 is marked, and "x" alone sends no
    // event: seven events, seven flags.
    EXPECT_EQ(voice->lastDigits, (std::vector<bool>{false, false, false, true, true, false, true}));
    d->stop();
    drain();
}

TEST_F(MediaDispatcherTest, ReplacingTheVoiceEngineStopsTheOldOneAndStopEndsSetups)
{
    auto d = make();
    auto first = std::make_shared<FakeVoiceChannel>(loop.loop);
    auto second = std::make_shared<FakeVoiceChannel>(loop.loop);
    d->addEngine(1, first);
    // Adding the engine that is already there is no replacement: its stop count stays 0.
    d->addEngine(1, first);
    drain();
    EXPECT_EQ(first->stops.load(), 0);
    EXPECT_TRUE(d->levelTimerRunning());
    // A different engine under the same media type pushes the first one out, which is stopped
    // exactly once.
    d->addEngine(1, second);
    drain();
    EXPECT_EQ(first->stops.load(), 1);
    d->setupVoice({"127.0.0.1", 4000}, 3);
    drain();
    ASSERT_EQ(second->settings.size(), 1u);
    EXPECT_EQ(second->settings[0].sessionId, 4711u);
    EXPECT_EQ(second->settings[0].codec, 3);
    EXPECT_EQ(second->settings[0].remote.port(), 4000);
    d->stop();
    // A second stop() has to change nothing: the engine's stop count is still 1 below. The setup
    // that follows comes too late and is ignored, so the settings stay at one entry.
    d->stop();
    d->setupVoice({"127.0.0.1", 4000}, 3);
    drain();
    EXPECT_EQ(second->settings.size(), 1u);
    EXPECT_EQ(second->stops.load(), 1);
    EXPECT_FALSE(d->levelTimerRunning());
}

TEST_F(MediaDispatcherTest, WithoutAClientTheVoiceSetupKeepsTheServerMuteDefault)
{
    auto d = make();
    auto voice = std::make_shared<FakeVoiceChannel>(loop.loop);
    d->addEngine(1, voice);
    d->setServerMute(true);
    d->setupVoice({"127.0.0.1", 4000}, 3);
    drain();
    ASSERT_EQ(voice->settings.size(), 1u);
    // The dispatcher was told to mute, yet with a null client the settings keep false:
    // setServerMute() alone does not reach the voice setup.
    EXPECT_FALSE(voice->settings[0].serverMute);
    d->stop();
    drain();
}

// A session id that is no number sets up no voice; the log says why.
TEST_F(MediaDispatcherTest, ASessionIdThatIsNoNumberSetsUpNoVoice)
{
    TestSupport::LogCapture log;
    auto session = std::make_shared<qv::VoIPSession>();
    session->setAttr("SESSION_ID", "abc");
    // The session id is asked for at the time of a setup, not kept from construction. That is why
    // the same dispatcher fails with "abc" and succeeds below once the attribute is "77".
    auto d =
        std::make_shared<qv::MediaDispatcher>(nullptr, loop.loop, [session] { return session->attrInt("SESSION_ID"); });
    auto voice = std::make_shared<FakeVoiceChannel>(loop.loop);
    d->addEngine(1, voice);
    d->setupVoice({"127.0.0.1", 4000}, 3);
    drain();
    // The failed setup leaves the channel without settings but does not use it up: the engine
    // stays added and takes the next setup.
    EXPECT_TRUE(voice->settings.empty());
    EXPECT_TRUE(log.has(Log::FLT,
                        std::string("MediaDispatcher voice setup failed: ") + toString(qv::Error::BadNumber)));
    session->setAttr("SESSION_ID", "77");
    d->setupVoice({"127.0.0.1", 4000}, 3);
    drain();
    ASSERT_EQ(voice->settings.size(), 1u);
    EXPECT_EQ(voice->settings[0].sessionId, 77u);
    d->stop();
    drain();
}

TEST_F(MediaDispatcherTest, CallStateIsLoggedOnceAndSessionChangesSkipAssociations)
{
    TestSupport::LogCapture log;
    auto d = make();
    auto voice = std::make_shared<FakeVoiceChannel>(loop.loop);
    d->addEngine(1, voice);
    drain();
    d->onCallState(4);
    d->onCallState(4);
    // The second report of state 4 brings no change and so no second log line.
    EXPECT_EQ(log.countContaining("): call state is 4"), 1u);
    d->onSessionsChanged({}, true);
    // No drain() comes before these checks, so the voice channel has to be told before
    // onSessionsChanged() returns. The flag true marks an association, which leaves its count at
    // 0; false raises it to 1.
    EXPECT_EQ(voice->sessionChanges, 0);
    d->onSessionsChanged({}, false);
    EXPECT_EQ(voice->sessionChanges, 1);
    d->stop();
    drain();
}

// Removing the video engine after the voice engines went ends the level timer and nothing else: the
// signalling's video stays noted until a removal that leaves the timer alone.
TEST_F(MediaDispatcherTest, ARemovalThatEndsTheLevelTimerKeepsTheVideoNegotiated)
{
    auto d = make();
    d->addEngine(1, std::make_shared<FakeVoiceChannel>(loop.loop));
    d->addEngine(8, std::make_shared<qv::MediaEngine>(8, loop.loop));
    drain();
    ASSERT_TRUE(d->videoSettings().videoNegotiated);
    // The timer outlives stopEngines(). It is the removal of engine 8 afterwards that finds no
    // voice engine and ends it.
    d->stopEngines();
    drain();
    ASSERT_TRUE(d->levelTimerRunning());
    d->removeEngine(8);
    drain();
    EXPECT_FALSE(d->levelTimerRunning());
    EXPECT_TRUE(d->videoSettings().videoNegotiated);

    // With a voice engine back, the timer has a reason to go on, so the same removal now takes the
    // other path and clears the negotiated video.
    d->addEngine(1, std::make_shared<FakeVoiceChannel>(loop.loop));
    d->addEngine(8, std::make_shared<qv::MediaEngine>(8, loop.loop));
    d->removeEngine(8);
    drain();
    EXPECT_TRUE(d->levelTimerRunning());
    EXPECT_FALSE(d->videoSettings().videoNegotiated);
    d->stop();
    drain();
}

// The call's media announces the video engine also when no video engine runs to make one.
TEST_F(MediaDispatcherTest, TheCallsMediaAnnouncesTheVideoEngineAlsoWhenNoneIsMade)
{
    TestSupport::LogCapture log;
    auto d = make();
    d->onCallState(4);
    EXPECT_EQ(d->getEngine(8), nullptr);
    EXPECT_TRUE(log.has(Log::EVT, "): adding video engine"));
    d->stop();
    drain();
}

// A video engine with presenters that notes how many session changes the voice channel had heard
// when its own came.
struct FakePresenters : qv::MediaEngine, qv::ViE::PresentersRelay {
    FakePresenters(ASIO::EventLoop& l, const FakeVoiceChannel& v) : qv::MediaEngine(8, l), voice(v) {}
    // Reading the voice channel's count at the moment of the call makes the order visible: 1 means
    // voice was told first, 0 would mean video was.
    void onSessionsUpdate(uint32_t id) override { seen.emplace_back(id, voice.sessionChanges); }
    Sessions getSessions() override { return {}; }
    void onChainChanged(uint32_t, const qv::ViE::PresentersChain&) override {}
    void onStackSizeChanged(uint32_t, uint64_t) override {}
    void onRewindingEnded() override {}
    bool showsSelf() const override { return false; }
    // A reference without ownership: the channel must live until the last onSessionsUpdate() of
    // this engine.
    const FakeVoiceChannel& voice;
    std::vector<std::pair<uint32_t, int>> seen;
};

TEST_F(MediaDispatcherTest, SessionChangesReachTheEnginesInMediaTypeOrder)
{
    auto d = make();
    auto voice = std::make_shared<FakeVoiceChannel>(loop.loop);
    auto video = std::make_shared<FakePresenters>(loop.loop, *voice);
    d->addEngine(1, voice);
    d->addEngine(8, video);
    drain();
    qv::SessionController::SessionInfo info;
    info.id = 5;
    d->onSessionsChanged(info, false);
    d->onSessionsChanged(info, true); // an association reaches the presenters alone
    using Seen = std::vector<std::pair<uint32_t, int>>;
    // The first entry shows voice, type 1, served before video, type 8. The second still carries 1
    // because the association did not raise the voice count.
    EXPECT_EQ(video->seen, (Seen{{5u, 1}, {5u, 1}}));
    EXPECT_EQ(voice->sessionChanges, 1);
    d->stop();
    drain();
}

TEST_F(MediaDispatcherTest, CandidateEnginesGoToTheDispatcherOnApplyWithEncryption)
{
    auto d = make();
    auto committed = std::make_shared<qv::MediaParams>(nullptr, &loop.loop,
                                                       [d](const std::shared_ptr<qv::VoIPSession>&) { return d; });
    committed->setAddress("127.0.0.2");
    committed->setSecure(true);
    committed->addMedia(qv::MediaParams::NoVoice);
    qv::Notice notice(qv::Notice::Start, nullptr);
    notice.setAttr("set_media", "1");
    notice.setAttr("audio_codec", "5");
    // The value is read as a signed number that must be 0 or 1: "-00" is false and writes no
    // a=force line, "+1" is true and writes one, and "-1" is refused with the text in the message.
    notice.setAttr("br_force", "-00");
    notice.mediaStates()[1] = qv::MediaState{1, 0, 5};
    auto candidate = qv::MediaParams::fromNotice(*committed, notice).value();
    // Counted before the further fromNotice() calls below, so voices[0] is this candidate's
    // engine, the one the dispatcher must hold in the end.
    ASSERT_EQ(engines.factory->voices.size(), 1u);
    EXPECT_EQ(candidate->firstCodec(), 5);
    EXPECT_EQ(candidate->mediaMask(), 1u);
    EXPECT_EQ(candidate->writeSDP()->find("a=force"), std::string::npos);
    notice.setAttr("br_force", "+1");
    EXPECT_NE(qv::MediaParams::fromNotice(*committed, notice).value()->writeSDP()->find("a=force\n"),
              std::string::npos);
    notice.setAttr("br_force", "-1");
    const auto refused = qv::MediaParams::fromNotice(*committed, notice);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), qv::Error::BadBoolean);
    EXPECT_EQ(refused.message(), "bad boolean value [-1]");
    auto answer = qv::MediaParams::paramsFromSDPOffer(
                      "c=IN IP4 127.0.0.1\nm=audio 40000 RTP/SAVP 0\na=rtpmap:0 PCMU/8000\n"
                      "a=crypto:1 AES_CM_128_HMAC_SHA1_32 inline:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNk\n",
                      *candidate)
                      .value();
    ASSERT_TRUE(committed->apply(*candidate, *answer).ok());
    // apply() empties the candidate's engine list. The dispatcher is asked for the engine only
    // after the drain, since it takes it over on the loop.
    EXPECT_TRUE(candidate->engines().empty());
    // After the answer one local key is left for the line, the one whose suite the answer named.
    EXPECT_EQ(committed->localCrypto(1).size(), 1u);
    EXPECT_EQ(committed->localCrypto(1)[0].suite, qv::CS_AES_CM_128_HMAC_SHA1_32);
    drain();
    EXPECT_EQ(d->getEngine(1), engines.factory->voices[0]);
    d->stop();
    drain();
}

TEST_F(MediaDispatcherTest, MissingRemoteKeysRefuseTheApply)
{
    auto committed = std::make_shared<qv::MediaParams>(nullptr, &loop.loop);
    committed->setAddress("127.0.0.2");
    committed->setSecure(true);
    qv::Notice notice(qv::Notice::Start, nullptr);
    auto candidate = qv::MediaParams::fromNotice(*committed, notice).value();
    candidate->addMediaFromNotice(1, 0);
    // The answer offers plain RTP/AVP and has no crypto line. Parsing accepts it; only apply()
    // holds it against the secure set and refuses.
    auto answer = qv::MediaParams::paramsFromSDPOffer("c=IN IP4 127.0.0.1\nm=audio 4 RTP/AVP 0\na=rtpmap:0 PCMU/8000\n",
                                                      *candidate)
                      .value();
    const auto refused = committed->apply(*candidate, *answer);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "Remote crypto details have been missed");
}

// A media line dropped and added again in a later offer gets a new engine, whose stream starts
// its packet indexes over (the voice stream under the same SSRC, the session id): under the old
// key that would repeat the old stream's keystream, so the line is keyed anew.
TEST_F(MediaDispatcherTest, ALineAddedAgainIsKeyedAnew)
{
    auto committed = std::make_shared<qv::MediaParams>(nullptr, &loop.loop);
    committed->setAddress("127.0.0.2");
    committed->setSecure(true);
    qv::Notice notice(qv::Notice::Start, nullptr);
    const std::string answerSdp = "c=IN IP4 127.0.0.1\nm=audio 40000 RTP/SAVP 0\na=rtpmap:0 PCMU/8000\n"
                                  "a=crypto:1 AES_CM_128_HMAC_SHA1_32 inline:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNk\n";
    auto first = qv::MediaParams::fromNotice(*committed, notice).value();
    first->addMediaFromNotice(1, 0);
    ASSERT_TRUE(committed->apply(*first, *qv::MediaParams::paramsFromSDPOffer(answerSdp, *first).value()).ok());
    const std::string firstKey = committed->cryptoKey(1, qv::CS_AES_CM_128_HMAC_SHA1_32);

    auto again = qv::MediaParams::fromNotice(*committed, notice).value();
    // Removal and addition happen on the candidate alone, so the new key shows there first and
    // reaches the committed set only with apply().
    again->removeMediaFromNotice(1);
    again->addMediaFromNotice(1, 0);
    EXPECT_TRUE(again->cryptoKey(1, qv::CS_AES_CM_128_HMAC_SHA1_32) != firstKey); // keys stay out of the output
    ASSERT_TRUE(committed->apply(*again, *qv::MediaParams::paramsFromSDPOffer(answerSdp, *again).value()).ok());
    EXPECT_TRUE(committed->cryptoKey(1, qv::CS_AES_CM_128_HMAC_SHA1_32) != firstKey);
    ASSERT_EQ(engines.factory->voices.size(), 2u);
    const auto before = engines.factory->voices[0]->encryption(), after = engines.factory->voices[1]->encryption();
    ASSERT_TRUE(before && after);
    // Both rounds use the same answer, so the remote key is equal and only the local one can make
    // the send contexts differ.
    EXPECT_FALSE(after->sharesSendContext(*before));
    // No dispatcher was given to this parameter set, so the test stops the engines itself.
    for (const auto& voice : engines.factory->voices) voice->stop();
    drain();
}

// Tests the engine base by itself: speaker levels come out through the callback given to
// setSession(), and the transport tests run their steps on the loop.
class LevelsEngineTest : public ::testing::Test {
protected:
    MediaTest::LoopThread loop;
};

TEST_F(LevelsEngineTest, CsrcListBecomesSpeakerLevels)
{
    auto engine = std::make_shared<qv::MediaEngine>(2, loop.loop);
    std::vector<std::map<uint32_t, int32_t>> reports;
    engine->setSession(nullptr, nullptr, [&](const std::map<uint32_t, int32_t>& l) { reports.push_back(l); });
    qv::MTE::RTPHeader h;
    // An entry holds the speaker id above the low four bits and the level in them: 77 and 8 pack
    // to 1240, 5 and 15 to 95. Speaker 77 appears twice and is reported once, with 8 and not the
    // later 3.
    h.csrcs = {(77u << 4) | 8, (77u << 4) | 3, (5u << 4) | 15};
    // Room for the twelve bytes of fixed header and three CSRCs of four bytes, 24 in all.
    uint8_t packet[40];
    uint32_t n = h.serialize(packet, sizeof(packet)).value();
    engine->onRTPPacket(packet, n);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::map<uint32_t, int32_t>{{5, 15}, {77, 8}}));
    // Neither an empty list nor a packet that arrives while the engine is paused makes a report,
    // so the count stays at 1.
    h.csrcs.clear();
    n = h.serialize(packet, sizeof(packet)).value();
    engine->onRTPPacket(packet, n);
    engine->setPaused(true);
    h.csrcs = {1 << 4};
    n = h.serialize(packet, sizeof(packet)).value();
    engine->onRTPPacket(packet, n);
    EXPECT_EQ(reports.size(), 1u);
    // No destination was ever set, so there is no transport to apply one to and the call fails
    // with a message instead of creating it.
    const auto applied = engine->applyDestination();
    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.error(), qv::Error::NoTransport);
    EXPECT_EQ(applied.message(), "Failed to setup RTP transport: RTPTransport=0");
}

// The channels run the level map on their own threads: a stopped engine has dropped its session and
// reports no speakers.
TEST_F(LevelsEngineTest, AStoppedEngineReportsNoSpeakers)
{
    auto engine = std::make_shared<qv::MediaEngine>(1, loop.loop);
    std::vector<std::map<uint32_t, int32_t>> reports;
    engine->setSession(nullptr, nullptr, [&](const std::map<uint32_t, int32_t>& l) { reports.push_back(l); });
    qv::MTE::RTPHeader h;
    h.csrcs = {(9u << 4) | 2};
    engine->onCSRCList(h);
    ASSERT_EQ(reports.size(), 1u);
    engine->stop();
    // The same header is passed again, so only the stop can account for the missing second report.
    engine->onCSRCList(h);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LevelsEngineTest, FirstDestinationCreatesTheTransportAndRepeatsAreIgnored)
{
    auto engine = std::make_shared<qv::MediaEngine>(2, loop.loop);
    // An ASSERT that fails in here leaves the lambda only, not the test.
    loop.run([&] {
        // The unspecified address with port 0 is enough to create the transport, but its bridge
        // stays in state 0. The real endpoint below takes it to 100.
        engine->setDestination(qv::MediaEngine::Endpoint(boost::asio::ip::address_v4::any(), 0));
        ASSERT_NE(engine->transport(), nullptr);
        EXPECT_EQ(engine->transport()->bridge().state(), 0);
        engine->setDestination(qv::MediaEngine::Endpoint(boost::asio::ip::make_address("127.0.0.1"), 9));
        EXPECT_EQ(engine->transport()->bridge().dstPort(), 9);
        EXPECT_EQ(engine->transport()->bridge().state(), 100);
        engine->stop();
        // The transport can still be reached after stop(), but a new destination no longer changes
        // it: the port stays 9.
        engine->setDestination(qv::MediaEngine::Endpoint(boost::asio::ip::make_address("127.0.0.1"), 11));
        EXPECT_EQ(engine->transport()->bridge().dstPort(), 9);
        // The test gives up its reference within the loop step, so if it is the last one the
        // engine is destroyed there and not at the end of the test.
        engine.reset();
    });
}

TEST_F(LevelsEngineTest, OnlyVideoEnginesGetAMediaEightTransport)
{
    // No-voice audio and screen sharing go through a media-1 pair, as audio does (its socket sizes
    // and voice QoS); a video engine's pair is media 8 and stays out of the voice QoS flow.
    for (const std::pair<int32_t, int32_t>& expected : {std::pair{1, 1}, std::pair{2, 1}, std::pair{4, 1}, std::pair{8, 8}}) {
        const int32_t type = expected.first, media = expected.second;
        SCOPED_TRACE(type);
        auto engine = std::make_shared<qv::MediaEngine>(type, loop.loop);
        loop.run([&] {
            // The first destination creates the transport, so its media can be read only after
            // this call. The pair and its bridge must agree on it.
            engine->setDestination(qv::MediaEngine::Endpoint(boost::asio::ip::make_address("127.0.0.1"), 9));
            ASSERT_NE(engine->transport(), nullptr);
            EXPECT_EQ(engine->transport()->media(), media);
            EXPECT_EQ(engine->transport()->bridge().media(), media);
            engine->stop();
            engine.reset();
        });
    }
}

} // namespace
