// Two call clients with the product's media half and the voice engine dial one room through
// devservice's session border controller, each with its own fake device (A's microphone 1 kHz, B's
// 1.5 kHz): each side plays out the other's tone and not its own, A's digits "1#" reach the bridge
// as events 1 and 11, the bridge's CSRC levels reach A's audio facade as active speakers, A's own
// MUTE-SELF plays the line-mute sound at A while its send stream is muted, and hanging up ends the
// calls with no voice-engine thread left. The two- and three-client calls run once more with each
// client on null sinks of a PulseAudio server of its own.
#include "../../../devservice/tests/SbcIntegration/SbcDial.h"
#include "../MediaTestSupport/ScopedMediaHalf.h"
#include "../VoESupport/PulseRig.h"
#include "../VoESupport/VoEFixture.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "MTE/DualRTPTransport.h"
#include "MediaDispatcher.h"
#include "OLCManager.h"
#include "SBCInfo.h"
#include "TestSupport/DevWebApi.h"
#include "TestSupport/PulseServer.h"
#include "TestSupport/ScopedEnv.h"
#include "FacadeFactory.h"
#include "VoE/AudioEngine.h"
#include "VoE/AudioFacadeFactory.h"
#include "VoE/Channel.h"
#include "VoE/VoiceEngineFactory.h"
#include "VoIPSession.h"

#include <algorithm>
#include <map>


namespace {

using voiptest::pumpUntil;
using voiptest::RecordingClient;

// A client's device module and what it plays out: the fake device's playout, or the recorder of
// the monitor of its speaker's null sink.
struct Ear {
    qv::VoE::DeviceManager::Module module;
    RefObj::Ptr<VoETest::Fake> fake;
    VoETest::Probe* probe = nullptr;
    std::vector<int16_t> recent;
    double share(double hz)
    {
        if (probe) return probe->share(hz);
        auto all = fake->takePlayed(fake->playedAvailable());
        recent.insert(recent.end(), all.begin(), all.end());
        if (recent.size() > 4800) recent.erase(recent.begin(), recent.end() - 4800);
        return recent.size() == 4800 ? MediaTest::toneShare(recent, VoETest::Fake::kRate, hz) : -1;
    }
    bool hears(double hz) { return share(hz) > 0.3; }
    bool silentAt(double hz)
    {
        const double s = share(hz);
        return s >= 0 && s < 0.05;
    }
    void clear()
    {
        recent.clear();
        if (probe) probe->clear();
    }
};

Ear fakeEar(double hz)
{
    auto fake = VoETest::fakeWithTone(hz);
    return Ear{fake, fake, nullptr, {}};
}

// A client's own PulseAudio server: null sinks "mic" (its default source is mic's monitor, into
// which a tone plays) and "spk" (its default sink, whose monitor is recorded).
struct PulseClient {
    explicit PulseClient(double hz)
    {
        if (!server.ready()) return;
        for (const char* sink : {"mic", "spk"})
            EXPECT_FALSE(server.pactl(std::string("load-module module-null-sink sink_name=") + sink).empty());
        server.pactl("set-default-sink spk");
        server.pactl("set-default-source mic.monitor");
        mic = std::make_unique<VoETest::PulseRig>(server.address(), true, "mic", hz);
        speaker = std::make_unique<VoETest::PulseRig>(server.address(), false, "spk.monitor", 0);
    }
    Ear ear() const
    {
        return Ear{makeRef<Media::Audio::Devices::PulseAudioDeviceModule>(server.address()),
                   nullptr,
                   speaker->probe.get(),
                   {}};
    }
    TestSupport::PulseServer server{"tk-voe-client-pulse"};
    std::unique_ptr<VoETest::PulseRig> mic, speaker;
};

struct SpeakerAgent final : qv::AudioEngine::Agent {
    void onActiveSpeaker(uint32_t id, uint32_t level) override { speakers[id] = std::max(speakers[id], level); }
    void onAudioLevels(int32_t, int32_t) override {}
    void onVolumes(int32_t, int32_t) override {}
    void onPlayoutCheckLevel(const std::string&, int32_t, bool) override {}
    void onRecordingCheckLevel(const std::string&, int32_t) override {}
    void onNoiseSuppressionFeedback(bool, bool) override {}
    std::map<uint32_t, uint32_t> speakers; // the loudest level seen per speaker
};

std::shared_ptr<qv::VoE::Channel> voiceOf(RecordingClient& c)
{
    auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::OLCManager::instance().getMediaDispatcher(c.session()));
    return d ? std::dynamic_pointer_cast<qv::VoE::Channel>(d->getEngine(1)) : nullptr;
}

// devservice's web API, bridge and SBC, the product's media half and the voice engine's factory
// for a test's life.
class VoiceCallTest : public VoETest::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_FALSE(dir.path.empty());
        VoETest::writeToneWav(dir, "line_mute.wav", 16000, 1500, 440.0);
        qv::VoIPService::instance().getResourcesManager().setRoot(dir.path);
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
        DevService::Sbc::Settings settings;
        settings.bridge = &bridge;
        sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
        media = std::make_unique<MediaTest::ScopedMediaHalf>(voiptest::serviceLoop());
        ASSERT_EQ(VoETest::voiceThreads(), 0u);
        engine = start();
        previous = qv::MediaEngineFactory::current();
        qv::MediaEngineFactory::install(std::make_shared<qv::VoE::VoiceEngineFactory>());
        facades = qv::FacadeFactory::current();
        qv::VoE::AudioFacadeFactory::installOver();
        auto codecs = engine->getCodecs();
        for (size_t i = 0; i < codecs.size(); ++i)
            if (codecs[i].payloadType == 9) g722 = static_cast<int32_t>(i);
        ASSERT_GE(g722, 0);
    }
    void TearDown() override
    {
        for (auto& c : clients) c->terminateCall(-1);
        EXPECT_TRUE(pumpUntil([&] {
            for (auto& c : clients)
                if (!c->reached(7)) return false;
            return true;
        }));
        clients.clear();
        TestSupport::drain(voiptest::serviceLoop().ioContext());
        qv::MediaEngineFactory::install(previous);
        qv::FacadeFactory::install(facades);
        qv::VoE::Engine::destroyInstance();
        engine.reset();
        EXPECT_TRUE(pumpUntil([&] { return VoETest::voiceThreads() == 0; })) << VoETest::voiceThreads();
        sbc.reset();
        media.reset();
        EngineFixture::TearDown();
    }
    // A client on its own fake device (one at a time, so each channel takes its own device).
    RecordingClient& dial(const std::string& room, Ear& ear)
    {
        modules.push(ear.module);
        clients.push_back(sbctest::dial(*webApi, *sbc, room, "P" + std::to_string(clients.size()), g722));
        RecordingClient* c = clients.back().get();
        EXPECT_TRUE(pumpUntil([&] { return c->reached(4) && voiceOf(*c) && voiceOf(*c)->call(); }));
        return *c;
    }
    uint32_t sidOf(RecordingClient& c)
    {
        auto info = c.session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        return info->sid;
    }

    TestSupport::TempDir dir{"tk-voe-call"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    std::unique_ptr<MediaTest::ScopedMediaHalf> media;
    std::shared_ptr<qv::VoE::Engine> engine;
    std::shared_ptr<qv::MediaEngineFactory> previous;
    std::shared_ptr<qv::FacadeFactory> facades;
    int32_t g722 = -1;
    std::vector<std::unique_ptr<RecordingClient>> clients;
};

TEST_F(VoiceCallTest, TwoClientsHearEachOtherThroughTheSbcAndTheBridge)
{
    Ear earA = fakeEar(1000.0), earB = fakeEar(1500.0);
    RecordingClient& a = dial("900", earA);
    RecordingClient& b = dial("900", earB);
    auto va = voiceOf(a);
    ASSERT_TRUE(va && voiceOf(b));
    EXPECT_EQ(va->localSsrc(), a.getSessionId()); // the send stream's SSRC is the conference session id
    ASSERT_NE(va->transport(), nullptr);
    EXPECT_NE(va->transport()->direct(), nullptr); // signalled through the session's RT filter

    ASSERT_TRUE(pumpUntil([&] { return earB.hears(1000.0) && earB.silentAt(1500.0); })) << "B hears A";
    ASSERT_TRUE(pumpUntil([&] { return earA.hears(1500.0) && earA.silentAt(1000.0); })) << "A hears B";

    a.sendDTMF("1#");
    const uint32_t sidA = sidOf(a);
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sidA).digits.size() >= 2; }));
    EXPECT_EQ(bridge.view(sidA).digits, (std::vector<int32_t>{1, 11}));

    // The bridge names B as a speaker in the CSRCs of what A receives.
    auto* facade = dynamic_cast<qv::AudioEngine*>(a.getAudioEngine());
    ASSERT_NE(facade, nullptr);
    SpeakerAgent agent;
    facade->setAgent(&agent);
    facade->enableActiveSpeakers(true);
    EXPECT_TRUE(a.session()->levelsEnabled());
    const uint32_t idB = b.getSessionId();
    EXPECT_TRUE(pumpUntil([&] { return agent.speakers[idB] > 0; })) << "B is an active speaker at A";
    EXPECT_EQ(agent.speakers.count(a.getSessionId()), 0u);
    facade->setAgent(nullptr);

    // The own mute, answered by the conference: the line sound plays at A, and B's detector drops;
    // the bridge keeps A silent until A unmutes.
    TestSupport::ScopedEnv playout("ZN_VOE_ENABLE_SELF_MUTE_PLAYOUT", "1");
    a.sendMessage("MUTE-SELF 41 True " + std::to_string(a.getSessionId()) + " novoice");
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(440.0); }));
    EXPECT_TRUE(pumpUntil([&] { return earB.silentAt(1000.0); }));
    EXPECT_TRUE(pumpUntil([&] { return bridge.view(sidA).muted; }));
    a.sendMessage("MUTE-SELF 42 False " + std::to_string(a.getSessionId()) + " novoice");
    EXPECT_TRUE(pumpUntil([&] { return earB.hears(1000.0); })) << "back after the unmute";
    va.reset();
}

TEST_F(VoiceCallTest, OnTheDirectPathTheSendStreamIsMadeAgainAndTheToneStillArrives)
{
    sbc->enableP2P(true);
    Ear earA = fakeEar(1000.0), earB = fakeEar(1500.0);
    RecordingClient& a = dial("902", earA);
    RecordingClient& b = dial("902", earB);
    auto va = voiceOf(a), vb = voiceOf(b);
    ASSERT_TRUE(va && vb);
    for (auto* v : {va.get(), vb.get()}) {
        const std::string id = "Channel(id=" + std::to_string(v->getId()) + ")";
        ASSERT_TRUE(pumpUntil([&] {
            return log.has(id + " is connected to p2p") && log.countContaining(id + ": send stream(local=0x") >= 2;
        })) << id
            << " on the direct path with a new send stream";
        auto* t = v->transport();
        ASSERT_TRUE(t && t->direct());
        EXPECT_TRUE(pumpUntil([&] { return !t->bridge().receiving(); })) << id << " takes packets from the direct path only";
        EXPECT_TRUE(t->direct()->receiving());
    }
    // From now on only what travels the direct path counts.
    earA.clear();
    earB.clear();
    const uint32_t before = bridge.view(sidOf(a)).rtpRecv;
    EXPECT_TRUE(pumpUntil([&] { return earB.silentAt(1500.0) && earB.hears(1000.0); })) << "B hears A";
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(1500.0); })) << "A hears B";
    EXPECT_LE(bridge.view(sidOf(a)).rtpRecv, before + 5); // the audio left the bridge
    sbc->enableP2P(false);
    va.reset();
    vb.reset();
}

// A whole call at every log level (dial, the direct path, digits, a resume after a lost link,
// hang-up): the log a problem report sends holds neither the session's resume key, the digits,
// the direct path's key nor the dialled number.
TEST_F(VoiceCallTest, TheLogOfAWholeCallKeepsNoKeyNoDigitsAndNoDialledNumber)
{
    sbc->enableP2P(true);
    const std::string room = "4930555019876";
    Ear earA = fakeEar(1000.0), earB = fakeEar(1500.0);
    RecordingClient& a = dial(room, earA);
    RecordingClient& b = dial(room, earB);
    auto va = voiceOf(a);
    ASSERT_TRUE(va && va->transport() && va->transport()->direct());
    const std::string id = "Channel(id=" + std::to_string(va->getId()) + ")";
    ASSERT_TRUE(pumpUntil([&] { return log.has(id + " is connected to p2p"); })) << "on the direct path";
    const uint32_t p2pKey = va->transport()->direct()->my().key;
    ASSERT_NE(p2pKey, 0u);
    a.sendDTMF("730519#");
    const uint32_t sidA = sidOf(a);
    ASSERT_TRUE(pumpUntil([&] { return log.countContaining("DTMF") > 0; }));
    // A lost link: the client resumes with its key.
    const uint32_t resumes = sbc->upgradeTargets().size();
    sbc->dropTcp(sidA);
    ASSERT_TRUE(pumpUntil([&] { return sbc->upgradeTargets().size() > resumes && sbc->session(sidA).connected; }));
    uint32_t key = 0;
    {
        auto info = a.session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        key = info->key;
    }
    ASSERT_NE(key, 0u);
    a.terminateCall(-1);
    b.terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return a.reached(7) && b.reached(7); }));
    const std::vector<std::string> texts = log.texts();
    ASSERT_GT(log.countContaining("ws2sip"), 0u) << "the upgrades were logged";
    ASSERT_GT(log.countContaining("DTMF"), 0u) << "the digits' sending was logged";
    for (const std::string& secret : {std::to_string(key), std::string("730519"), std::to_string(p2pKey), room})
        for (const std::string& text : texts) EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text;
    sbc->enableP2P(false);
    va.reset();
}

void expectEachHearsTheOtherTwo(std::vector<Ear>& ears, const double (&tones)[3])
{
    for (int i = 0; i < 3; ++i) {
        const double other1 = tones[(i + 1) % 3], other2 = tones[(i + 2) % 3];
        EXPECT_TRUE(pumpUntil([&] {
            return ears[i].hears(other1) && ears[i].hears(other2) && ears[i].silentAt(tones[i]);
        })) << "client "
            << i;
    }
}

TEST_F(VoiceCallTest, ThreeClientsInARoomEachHearTheOtherTwoAndNotThemselves)
{
    const double tones[3] = {700.0, 1100.0, 1700.0};
    std::vector<Ear> ears;
    for (double hz : tones) ears.push_back(fakeEar(hz));
    for (auto& ear : ears) dial("901", ear);
    expectEachHearsTheOtherTwo(ears, tones);
}

// The same calls with each client on a PulseAudio server of its own: the engine's own modules
// (its device list and monitor) are on the first client's server, whose sink and source names
// every server shares, so each channel takes "spk" and "mic.monitor" of its own server.
class VoiceCallOnPulseAudioTest : public VoiceCallTest {
protected:
    void SetUp() override
    {
        for (double hz : tones) {
            pulse.push_back(std::make_unique<PulseClient>(hz));
            ASSERT_TRUE(pulse.back()->server.ready());
        }
        const std::string address = pulse.front()->server.address();
        modules.setFallback([address]() -> qv::VoE::DeviceManager::Module {
            return makeRef<Media::Audio::Devices::PulseAudioDeviceModule>(address);
        });
        VoiceCallTest::SetUp();
    }
    const double tones[3] = {700.0, 1100.0, 1700.0};
    std::vector<std::unique_ptr<PulseClient>> pulse; // outlives the calls
};

TEST_F(VoiceCallOnPulseAudioTest, TwoClientsHearEachOtherThroughNullSinks)
{
    Ear earA = pulse[0]->ear(), earB = pulse[1]->ear();
    dial("903", earA);
    dial("903", earB);
    EXPECT_TRUE(pumpUntil([&] { return earB.hears(tones[0]) && earB.silentAt(tones[1]); })) << "B hears A";
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(tones[1]) && earA.silentAt(tones[0]); })) << "A hears B";
}

TEST_F(VoiceCallOnPulseAudioTest, ThreeClientsInARoomEachHearTheOtherTwoThroughNullSinks)
{
    std::vector<Ear> ears;
    for (auto& p : pulse) ears.push_back(p->ear());
    for (auto& ear : ears) dial("904", ear);
    expectEachHearsTheOtherTwo(ears, tones);
}

} // namespace
