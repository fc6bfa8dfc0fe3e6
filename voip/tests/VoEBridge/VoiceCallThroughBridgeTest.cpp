// Voice channels of the voice engine against devservice's conference bridge on loopback, each with
// its own fake device: each side plays out the other's tone and not its own, digits reach the
// bridge as events, the bridge's CSRC levels become speaker levels, a line sound mutes the send
// stream while it plays, three parties hear the other two, a Private-ASD session counts as present only
// with its video on, waiting alone gives one report, the two tones play on request only while the
// channel has its mixer, and hang-up leaves no thread behind.
#include "../VoESupport/VoEFixture.h"

#include "DevService/Media/ConferenceBridge.h"
#include "MediaEncryption.h"
#include "SBCInfo.h"
#include "VoE/Channel.h"
#include "VoIPService.h"
#include "VoIPSession.h"
#include "SessionController.h"

#include "TestSupport/WaitFor.h"

#include <atomic>
#include <future>
#include <map>

namespace {

using DevService::Media::ConferenceBridge;
using qv::VoE::Channel;
using TestSupport::waitFor;

// Runs real channels against an in-process bridge and judges them by the tones that come out of
// their fake devices. The fixture's join() registers a participant with the bridge, builds a
// channel with matching keys and hands back a Party, whose hears() and silentAt() look at a
// sliding window of its playout. Audio, ticks and presence changes are handled on other threads,
// so tests poll with waitFor, and read channel state through onWorker(), which runs a function on
// the engine's worker and waits for it. Sound files and the resource root have to be in place
// before a tone is asked for.
std::string key(char c)
{
    return std::string(30, c);
}

// One side of a call. The levels callback given to the channel holds a bare pointer to this
// object, so it lives behind a unique_ptr and must not move; lock guards speakers and recent.
struct Party {
    uint32_t sid = 0;
    RefObj::Ptr<VoETest::Fake> adm;
    std::shared_ptr<Channel> channel;
    std::mutex lock;
    std::map<uint32_t, int32_t> speakers;

    // The last 100 ms of playout.
    std::vector<int16_t> recentPlayout()
    {
        // Taking the samples drains the device, so each is seen once and has to be collected in
        // recent. With 4600 samples kept and 480 new ones there are 5080, and the oldest 280 are
        // dropped.
        std::vector<int16_t> all = adm->takePlayed(adm->playedAvailable());
        std::lock_guard<std::mutex> g(lock);
        recent.insert(recent.end(), all.begin(), all.end());
        if (recent.size() > 4800) recent.erase(recent.begin(), recent.end() - 4800);
        return recent;
    }
    bool hears(double hz)
    {
        auto pcm = recentPlayout();
        // A share above 0.3 is low enough for two tones to pass at once, which the three-party
        // test needs. Between 0.05 and 0.3 a tone counts neither as heard nor as silent.
        return pcm.size() == 4800 && MediaTest::toneShare(pcm, VoETest::Fake::kRate, hz) > 0.3;
    }
    bool silentAt(double hz)
    {
        auto pcm = recentPlayout();
        // The full window is required here too: without it, a device that has played nothing yet
        // would pass as silent.
        return pcm.size() == 4800 && MediaTest::toneShare(pcm, VoETest::Fake::kRate, hz) < 0.05;
    }
    std::vector<int16_t> recent;
    Channel::Settings settings;
};

class VoiceCallThroughBridgeTest : public VoETest::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine = start();
        ASSERT_TRUE(engine && engine->isStarted());
        auto codecs = engine->getCodecs();
        // The channel's codec setting is an index into getCodecs(), while the bridge is given the
        // payload type 9 itself, so the index is looked up. Without a match g722 stays -1 and the
        // assertion below ends the set-up.
        for (size_t i = 0; i < codecs.size(); ++i)
            if (codecs[i].payloadType == 9) g722 = static_cast<int32_t>(i);
        ASSERT_GE(g722, 0);
    }

    std::unique_ptr<Party> join(const std::string& room, uint32_t sid, double hz)
    {
        auto p = std::make_unique<Party>();
        p->sid = sid;
        p->adm = VoETest::fakeWithTone(hz);
        // The device has to be queued before createChannel() below, so that the new channel gets
        // this Party's tone; parties are therefore joined one after the other.
        modules.push(p->adm);
        // Both keys follow from the session id: 0x123 is 291, 291 % 20 is 11, which gives 'l' and
        // 'L'. Each is repeated to 30 bytes, the 16-byte key plus 14-byte salt of this SRTP suite.
        // The bridge and the channel get the pair in the same order, the participant's own key
        // first.
        const char own = static_cast<char>('a' + sid % 20), theirs = static_cast<char>('A' + sid % 20);
        uint16_t port =
            bridge.addParticipant(room, sid, sid * 7, {qv::CS_AES_CM_128_HMAC_SHA1_80, key(own), key(theirs)}, 9);
        auto sbc = std::make_shared<qv::SBCInfo>();
        {
            // The fields are filled under the info's own lock. The media key must equal the third
            // argument given to addParticipant(), here sid * 7 in both places, so 2037 for 0x123.
            Utils::MutexLock sbcLock(sbc->lock);
            sbc->sid = sid;
            sbc->mediaKey = sid * 7;
        }
        p->channel = engine->createChannel();
        Party* raw = p.get();
        // Levels are merged into the map, not swapped in: a speaker absent from a later report
        // keeps the last level seen.
        p->channel->setSession(nullptr, sbc, [raw](const std::map<uint32_t, int32_t>& levels) {
            std::lock_guard<std::mutex> g(raw->lock);
            for (const auto& [id, level] : levels) raw->speakers[id] = level;
        });
        p->channel->setMediaEncryption(
            std::make_shared<qv::MediaEncryption>(qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key(own)}},
                                                  qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key(theirs)}}));
        Channel::Settings s;
        s.endpoint = {boost::asio::ip::make_address("127.0.0.1"), port};
        s.sessionId = sid;
        s.codec = g722;
        p->channel->setup(s);
        // Kept so that a test can copy it, change single switches and call setup() again with the
        // same endpoint, session id and codec.
        p->settings = s;
        return p;
    }

    // Capturing result and fn by reference works because get() holds this frame until the worker
    // has set the value. R has to be named by the caller, since it can't be deduced from a lambda.
    template <class R>
    R onWorker(std::function<R()> fn)
    {
        std::promise<R> result;
        engine->post([&] { result.set_value(fn()); });
        return result.get_future().get();
    }

    std::shared_ptr<qv::VoE::Engine> engine;
    int32_t g722 = -1;
    ConferenceBridge bridge;
};

TEST_F(VoiceCallThroughBridgeTest, TwoPartiesHearEachOtherSendDigitsAndMuteForTheLineSound)
{
    TestSupport::TempDir sounds;
    VoETest::writeToneWav(sounds, "line_mute.wav", 16000, 1500, 440.0);
    qv::VoIPService::instance().getResourcesManager().setRoot(sounds.path);

    auto a = join("pair", 0x123, 1000.0);
    auto b = join("pair", 0x456, 1500.0);
    EXPECT_EQ(onWorker<uint32_t>([&] { return a->channel->localSsrc(); }), 0x123u);
    EXPECT_TRUE(log.has("Channel(id=" + std::to_string(a->channel->getId()) +
                        "): creating send stream(local=0x123)..."));

    ASSERT_TRUE(waitFor([&] { return b->hears(1000.0) && b->silentAt(1500.0); })) << "B hears A";
    ASSERT_TRUE(waitFor([&] { return a->hears(1500.0) && a->silentAt(1000.0); })) << "A hears B";
    // The receive stream follows the SSRC that arrives: A's session id.
    EXPECT_EQ(onWorker<uint32_t>([&] { return b->channel->remoteSsrc(); }), 0x123u);
    EXPECT_TRUE(waitFor([&] { return a->channel->getInputLevel() > 0; }));
    EXPECT_TRUE(waitFor([&] { return b->channel->getOutputLevel() > 0; }));
    // The levels read together, from the same streams; no noise processor here: no flags.
    EXPECT_TRUE(waitFor([&] { return a->channel->readings(true).input > 0; }));
    EXPECT_TRUE(waitFor([&] { return b->channel->readings(false).output > 0; }));
    EXPECT_EQ(a->channel->readings(true).noise, a->channel->getNoiseState());
    // count() comes first so that a speaker not yet reported isn't added to the map by the index
    // operator.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> g(b->lock);
        return b->speakers.count(0x123) && b->speakers[0x123] > 0;
    }));

    a->channel->sendDTMF(1, false);
    a->channel->sendDTMF(11, true);
    // Waits for at least two digits, then compares the whole list, so a digit reported twice or in
    // the wrong order fails.
    ASSERT_TRUE(waitFor([&] { return bridge.view(0x123).digits.size() >= 2; }));
    EXPECT_EQ(bridge.view(0x123).digits, (std::vector<int32_t>{1, 11}));
    EXPECT_EQ(log.countContaining("): sent DTMF event"), 2u);
    EXPECT_EQ(log.countContaining("DTMF event("), 0u); // the digits stay out of the log

    // The own mute: the line sound plays locally and A's send stream is muted while it plays.
    a->channel->playLineMuteSound(true);
    // The mute lasts only as long as the sound, so the checks up to the unmute have to succeed
    // while it still plays.
    ASSERT_TRUE(waitFor([&] { return onWorker<bool>([&] { return a->channel->isSendMuted(); }); }));
    EXPECT_TRUE(waitFor([&] { return a->hears(440.0); })) << "the line sound plays out at A";
    EXPECT_TRUE(waitFor([&] { return b->silentAt(1000.0); })) << "B's detector drops";
    ASSERT_TRUE(waitFor([&] { return !onWorker<bool>([&] { return a->channel->isSendMuted(); }); }));
    EXPECT_TRUE(waitFor([&] { return b->hears(1000.0); })) << "back after the sound";

    a->channel->stop();
    b->channel->stop();
    a->channel.reset();
    b->channel.reset();
    qv::VoE::Engine::destroyInstance();
    // The fixture's own pointer has to go as well, after both channels and the shared instance,
    // before the thread count can be expected to fall to zero. The count is polled because threads
    // take time to end.
    engine.reset();
    EXPECT_TRUE(waitFor([&] { return VoETest::voiceThreads() == 0; })) << VoETest::voiceThreads();
}

// A setup while the line sound plays removes the sound before its end: the mute it set ends too.
TEST_F(VoiceCallThroughBridgeTest, ASetupDuringTheLineSoundEndsItsMute)
{
    TestSupport::TempDir sounds;
    // A longer sound than in the test above, 5000 against 1500, so that it is still playing when
    // the setup arrives and the mute can't have ended by itself.
    VoETest::writeToneWav(sounds, "line_mute.wav", 16000, 5000, 440.0);
    qv::VoIPService::instance().getResourcesManager().setRoot(sounds.path);

    auto a = join("sound", 0x123, 1000.0);
    auto b = join("sound", 0x456, 1500.0);
    ASSERT_TRUE(waitFor([&] { return b->hears(1000.0); })) << "B hears A";
    a->channel->playLineMuteSound(true);
    ASSERT_TRUE(waitFor([&] { return onWorker<bool>([&] { return a->channel->isSendMuted(); }); }));
    ASSERT_TRUE(waitFor([&] { return b->silentAt(1000.0); })) << "B's detector drops";

    // The service's setup of a changed server mute (which counts only on a direct path).
    qv::VoiceControl::Settings next;
    // This is the service's settings type, not the channel's own: the endpoint travels in remote.
    // Address, session id and codec stay the same, so serverMute is the switch under test.
    next.remote = a->settings.endpoint;
    next.sessionId = a->sid;
    next.codec = g722;
    next.serverMute = true;
    a->channel->setup(next);
    // Checked once without polling: the mute must be gone by the time the worker reaches this
    // task, not at some later tick.
    EXPECT_FALSE(onWorker<bool>([&] { return a->channel->isSendMuted(); }));
    EXPECT_TRUE(waitFor([&] { return b->hears(1000.0); })) << "B hears A again";

    a->channel->stop();
    b->channel->stop();
}

TEST_F(VoiceCallThroughBridgeTest, ThreePartiesEachHearTheOtherTwoAndNotThemselves)
{
    auto a = join("room3", 0x11, 700.0);
    auto b = join("room3", 0x22, 1100.0);
    auto c = join("room3", 0x33, 1700.0);
    // All three conditions must hold in one poll, so a party that gets its own voice back in the
    // mix keeps the wait from succeeding even if it hears both others.
    EXPECT_TRUE(waitFor([&] { return a->hears(1100.0) && a->hears(1700.0) && a->silentAt(700.0); })) << "A";
    EXPECT_TRUE(waitFor([&] { return b->hears(700.0) && b->hears(1700.0) && b->silentAt(1100.0); })) << "B";
    EXPECT_TRUE(waitFor([&] { return c->hears(700.0) && c->hears(1100.0) && c->silentAt(1700.0); })) << "C";
    for (auto* p : {a.get(), b.get(), c.get()}) p->channel->stop();
}

TEST_F(VoiceCallThroughBridgeTest, TheBridgesMediaLossDropsAudioButKeepsTheDigits)
{
    auto a = join("lossy", 0x135, 1000.0);
    auto b = join("lossy", 0x246, 1500.0);
    ASSERT_TRUE(waitFor([&] { return b->hears(1000.0); })) << "B hears A";
    bridge.setMediaLoss(1.0);
    // Read after the loss is switched on, so the 50 further packets awaited below all reached the
    // bridge during the loss. The counter goes on rising because it counts what arrives, not what
    // is relayed; B's silence can then not come from A having stopped sending.
    const uint32_t fromA = bridge.view(0x135).rtpRecv;
    a->channel->sendDTMF(5, true);
    ASSERT_TRUE(waitFor([&] {
        auto v = bridge.view(0x135);
        return !v.digits.empty() && v.rtpRecv >= fromA + 50;
    }));
    EXPECT_EQ(bridge.view(0x135).digits, (std::vector<int32_t>{5}));
    EXPECT_TRUE(waitFor([&] { return b->silentAt(1000.0); })) << "A's audio is dropped";
    bridge.setMediaLoss(0);
    EXPECT_TRUE(waitFor([&] { return b->hears(1000.0); })) << "and relayed again";
    for (auto* p : {a.get(), b.get()}) p->channel->stop();
}

TEST_F(VoiceCallThroughBridgeTest, SetupAfterStopOnlyLogsAndAWrongCodecFailsTheSetup)
{
    auto a = join("solo", 0x77, 1000.0);
    Channel::Settings s;
    s.endpoint = {boost::asio::ip::make_address("127.0.0.1"), 9};
    s.sessionId = 0x77;
    // Valid indexes end at size() - 1, so size() is the first one out of range. The failure ends
    // up in the log and doesn't leave setup() as an exception.
    s.codec = static_cast<int32_t>(engine->getCodecs().size());
    a->channel->setup(s);
    EXPECT_TRUE(log.has("Channel(id=" + std::to_string(a->channel->getId()) +
                        ") setup failure: Codec(id=" + std::to_string(s.codec) + ") is out of range"));
    a->channel->stop();
    // The same bad codec index is passed again, yet the stopped state is what gets logged.
    a->channel->setup(s);
    EXPECT_TRUE(log.has("Channel(id=" + std::to_string(a->channel->getId()) +
                        ") can't be configured: already stopped"));
}

TEST_F(VoiceCallThroughBridgeTest, WaitingToneUntilSomebodyJoinsThenTheBusyToneAndOneReportWhenAllLeft)
{
    TestSupport::TempDir sounds;
    VoETest::writeToneWav(sounds, "ringing_tone.wav", 16000, 3000, 440.0);
    VoETest::writeToneWav(sounds, "busy_tone.wav", 16000, 3000, 620.0);
    qv::VoIPService::instance().getResourcesManager().setRoot(sounds.path);
    auto a = join("presence", 0x90, 1000.0);
    auto session = std::make_shared<qv::VoIPSession>();
    // join() set up the channel with a null session. The session and the report callback are given
    // first and the changed settings after them, because the channel takes its session at a setup.
    a->channel->setSession(session);
    std::atomic<int> reports{0}, kind{-1};
    a->channel->setAloneReport([&](bool leftAlone) {
        // kind is stored before reports is raised, so a test that sees the count at 1 also reads
        // the kind belonging to it. The starting value -1 tells "no report" from kind 0.
        kind = leftAlone ? 1 : 0;
        ++reports;
    });
    Channel::Settings s = a->settings;
    s.aloneCheck = true;
    s.leftAloneCheck = true;
    s.leftAloneTimeout = 1;
    a->channel->setup(s);
    EXPECT_TRUE(waitFor([&] { return a->hears(440.0); })) << "nobody else: the waiting tone";

    // Puts the line end after each message, so that several can be joined into one buffer for
    // parseRT().
    auto rt = [](const std::string& line) { return line + "\n"; };
    session->getController().parseRT(rt("NOTIFY-JOIN 145 audio None 0 Speaker False Strict Relaxed False \"N\" 1 "
                                        "False 0 0 0 0 0 0 0 0 False 0") +
                                         rt("NOTIFY-ENDOFJOINING"),
                                     false);
    // Parsing updates the session; the test itself has to tell the channel to look at it, here and
    // after each later change.
    a->channel->onSessionsChanged();
    EXPECT_TRUE(waitFor([&] { return a->silentAt(440.0); })) << "somebody joined: the tone stops";

    // Session 145 was the only other one, so the channel goes from company to alone, which is the
    // left-alone case and not the waiting one.
    session->getController().parseRT(rt("NOTIFY-DROP 145"), false);
    a->channel->onSessionsChanged();
    EXPECT_TRUE(waitFor([&] { return a->hears(620.0); })) << "everybody left: the busy tone";
    ASSERT_TRUE(waitFor([&] { return reports.load() == 1; }));
    EXPECT_EQ(kind.load(), 1);
    // A later join changes nothing: left alone is final, and the report went out once.
    session->getController().parseRT(rt("NOTIFY-JOIN 146 audio None 0 Speaker False Strict Relaxed False \"N\" 1 "
                                        "False 0 0 0 0 0 0 0 0 False 0"),
                                     false);
    a->channel->onSessionsChanged();
    EXPECT_TRUE(waitFor([&] { return a->hears(620.0); }));
    EXPECT_EQ(reports.load(), 1);
    // The tick's analog gain step (AGC in adaptive analog mode by default) follows the microphone.
    EXPECT_TRUE(waitFor([&] {
        return log.has("Channel(id=" + std::to_string(a->channel->getId()) + "): mic level was changed to 127");
    }));
    a->channel->stop();
}

TEST_F(VoiceCallThroughBridgeTest, TheRingingAndBusyTonesPlayOnRequestOnlyWhileTheChannelHasItsMixer)
{
    TestSupport::TempDir sounds;
    VoETest::writeToneWav(sounds, "ringing_tone.wav", 16000, 3000, 440.0);
    VoETest::writeToneWav(sounds, "busy_tone.wav", 16000, 3000, 620.0);
    qv::VoIPService::instance().getResourcesManager().setRoot(sounds.path);
    // The request and the reading of lineSoundPlaying() share one worker task, so nothing else on
    // the worker can start or end a sound between them.
    auto play = [this](Channel& c, void (Channel::*tone)()) {
        return onWorker<bool>([&] {
            (c.*tone)();
            return c.lineSoundPlaying();
        });
    };

    // Created but never set up, so there is no mixer to play into and the request is dropped.
    auto idle = engine->createChannel();
    EXPECT_FALSE(play(*idle, &Channel::playRingingTone)) << "no streams started yet";
    idle.reset();

    auto a = join("tones", 0x95, 1000.0); // no presence checks: only the requests play
    EXPECT_TRUE(play(*a->channel, &Channel::playRingingTone));
    EXPECT_TRUE(waitFor([&] { return a->hears(440.0); }));
    EXPECT_TRUE(play(*a->channel, &Channel::playBusyTone));
    EXPECT_TRUE(waitFor([&] { return a->hears(620.0) && a->silentAt(440.0); })) << "the busy tone replaces it";
    // Stopping takes the mixer away again; both requests afterwards must leave nothing playing,
    // just as on the channel that was never set up.
    a->channel->stop();
    EXPECT_FALSE(play(*a->channel, &Channel::playRingingTone)) << "no mixer after the stop";
    EXPECT_FALSE(play(*a->channel, &Channel::playBusyTone));
}

TEST_F(VoiceCallThroughBridgeTest, APrivateAsdParticipantCountsOnlyWithVideoAndWaitingAloneReportsKindZeroOnce)
{
    TestSupport::TempDir sounds;
    VoETest::writeToneWav(sounds, "ringing_tone.wav", 16000, 3000, 440.0);
    qv::VoIPService::instance().getResourcesManager().setRoot(sounds.path);
    auto rt = [](const std::string& line) { return line + "\n"; };
    // Drives the channel's tick by hand on the worker, so that timeouts counted in ticks pass at
    // once: three calls reach an aloneTimeout of 3. With n = 0 it does nothing but wait for its
    // turn on the worker.
    auto tick = [this](Channel& c, int n) {
        onWorker<bool>([&] {
            for (int i = 0; i < n; ++i) c.onTick();
            return true;
        });
    };

    auto a = join("asd", 0x92, 1000.0);
    auto session = std::make_shared<qv::VoIPSession>();
    a->channel->setSession(session);
    std::atomic<int> reportsA{0};
    a->channel->setAloneReport([&](bool) { ++reportsA; });
    Channel::Settings s = a->settings;
    s.aloneCheck = true; // without a timeout: the tone, never a report
    a->channel->setup(s);
    EXPECT_TRUE(waitFor([&] { return a->hears(440.0); })) << "nobody else: the waiting tone";
    session->getController().parseRT(rt("NOTIFY-JOIN 147 audio Private-ASD 0 Speaker False Strict Relaxed False "
                                        "\"N\" 1 False 0 0 0 0 0 0 0 0 False 0") +
                                         rt("NOTIFY-ENDOFJOINING"),
                                     false);
    a->channel->onSessionsChanged();
    tick(*a->channel, 3); // after the evaluation
    {
        std::lock_guard<std::mutex> g(a->lock);
        // Empties the window of tone heard before the join. hears() then needs 4800 samples not
        // read so far, which shows that the waiting tone is still going.
        a->recent.clear();
    }
    EXPECT_TRUE(waitFor([&] { return a->hears(440.0); })) << "a Private-ASD session without video is nobody";
    // The same participant gains video and nothing else changes, so the tone's end can only come
    // from the video.
    session->getController().parseRT(rt("NOTIFY-SET_MEDIA 147 audio,video:p"), false);
    a->channel->onSessionsChanged();
    EXPECT_TRUE(waitFor([&] { return a->silentAt(440.0); })) << "with its video on it is present";
    EXPECT_EQ(reportsA.load(), 0);
    a->channel->stop();

    auto b = join("alone", 0x93, 1500.0);
    auto lonely = std::make_shared<qv::VoIPSession>();
    b->channel->setSession(lonely);
    std::atomic<int> reports{0}, kind{-1};
    b->channel->setAloneReport([&](bool leftAlone) {
        kind = leftAlone ? 1 : 0;
        ++reports;
    });
    // Taken afresh from b: the endpoint and session id in s still belong to a.
    s = b->settings;
    s.aloneCheck = true;
    s.aloneTimeout = 3;
    b->channel->setup(s);
    tick(*b->channel, 3);
    ASSERT_TRUE(waitFor([&] { return reports.load() == 1; }));
    EXPECT_EQ(kind.load(), 0);
    // Five more ticks go well past the timeout of 3; a count restarted after the report would send
    // a second one.
    tick(*b->channel, 5);
    EXPECT_EQ(reports.load(), 1);
    b->channel->stop();

    // Without a session at the timeout the report is not sent, and not tried again later: neither
    // kind 0 nor, once a participant came and went, kind 1.
    VoETest::writeToneWav(sounds, "busy_tone.wav", 16000, 3000, 620.0);
    auto c = join("nobody", 0x94, 1700.0);
    std::atomic<int> unsent{0};
    c->channel->setAloneReport([&](bool) { ++unsent; });
    s = c->settings;
    s.aloneCheck = true;
    s.aloneTimeout = 3;
    s.leftAloneCheck = true;
    s.leftAloneTimeout = 1;
    c->channel->setup(s);
    // The timeout of 3 is reached while the channel has no session, which uses up the one report
    // without sending it.
    tick(*c->channel, 3);
    auto late = std::make_shared<qv::VoIPSession>();
    c->channel->setSession(late);
    c->channel->setup(s); // the channel takes its session at a setup
    tick(*c->channel, 5);
    EXPECT_EQ(unsent.load(), 0);
    late->getController().parseRT(rt("NOTIFY-JOIN 201 audio None 0 Speaker False Strict Relaxed False \"N\" 1 "
                                      "False 0 0 0 0 0 0 0 0 False 0") +
                                       rt("NOTIFY-ENDOFJOINING"),
                                  false);
    c->channel->onSessionsChanged();
    // Keeps the join and the drop apart. If both fell into one evaluation, the channel would never
    // have seen company and could not count as left alone.
    tick(*c->channel, 0); // the evaluation has seen the participant
    late->getController().parseRT(rt("NOTIFY-DROP 201"), false);
    c->channel->onSessionsChanged();
    // The tone doesn't depend on the report: it plays even though the report has been used up.
    EXPECT_TRUE(waitFor([&] { return c->hears(620.0); })) << "left alone: the busy tone";
    // Three ticks exceed the leftAloneTimeout of 1, so a report of kind 1 would have gone out by
    // now.
    tick(*c->channel, 3);
    EXPECT_EQ(unsent.load(), 0);
    c->channel->stop();
}

} // namespace
