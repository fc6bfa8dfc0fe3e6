// Two call clients with the product's media half and the voice engine dial one room through
// devservice's session border controller, each with its own fake device (A's microphone 1 kHz, B's
// 1.5 kHz): each side plays out the other's tone and not its own, A's digits "1#" reach the bridge
// as events 1 and 11, A's line-mute sound plays at A while its send stream is muted, and hanging up
// ends the calls with no voice-engine thread left.
#include "../../../devservice/tests/SbcIntegration/SbcDial.h"
#include "../MediaTestSupport/ScopedMediaHalf.h"
#include "../VoESupport/CallVoice.h"
#include "../VoESupport/VoEFixture.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "MTE/DualRTPTransport.h"
#include "MediaDispatcher.h"
#include "OLCManager.h"
#include "SBCInfo.h"
#include "TestSupport/DevWebApi.h"
#include "VoE/Channel.h"
#include "VoE/VoiceEngineFactory.h"
#include "VoIPSession.h"


namespace {

using VoETest::Ear;
using VoETest::voiceOf;
using voiptest::pumpUntil;
using voiptest::RecordingClient;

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
        voice.up([this] { return start(); });
    }
    void TearDown() override
    {
        voice.down(clients);
        sbc.reset();
        EngineFixture::TearDown();
    }
    // A client on its own fake device (one at a time, so each channel takes its own device).
    RecordingClient& dial(const std::string& room, Ear& ear)
    {
        modules.push(ear.adm);
        clients.push_back(sbctest::dial(*webApi, *sbc, room, "P" + std::to_string(clients.size()), voice.g722));
        RecordingClient* c = clients.back().get();
        EXPECT_TRUE(pumpUntil([&] { return c->reached(4) && voiceOf(*c) && voiceOf(*c)->call(); }));
        return *c;
    }
    uint32_t sidOf(RecordingClient& c)
    {
        auto info = c.session()->sbcInfo();
        std::lock_guard<std::mutex> g(info->lock);
        return info->sid;
    }

    TestSupport::TempDir dir{"tk-voe-call"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    VoETest::VoiceHalf voice;
    std::vector<std::unique_ptr<RecordingClient>> clients;
};

TEST_F(VoiceCallTest, TwoClientsHearEachOtherThroughTheSbcAndTheBridge)
{
    Ear earA{VoETest::fakeWithTone(1000.0), {}}, earB{VoETest::fakeWithTone(1500.0), {}};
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

    // The own mute: the line sound plays at A, and B's detector drops while it plays.
    va->playLineMuteSound(true);
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(440.0); }));
    EXPECT_TRUE(pumpUntil([&] { return earB.silentAt(1000.0); }));
    EXPECT_TRUE(pumpUntil([&] { return earB.hears(1000.0); })) << "back after the sound";
    va.reset();
}

TEST_F(VoiceCallTest, OnTheDirectPathTheSendStreamIsMadeAgainAndTheToneStillArrives)
{
    sbc->enableP2P(true);
    Ear earA{VoETest::fakeWithTone(1000.0), {}}, earB{VoETest::fakeWithTone(1500.0), {}};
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
    }
    // From now on only what travels the direct path counts.
    earA.recent.clear();
    earB.recent.clear();
    const uint32_t before = bridge.view(sidOf(a)).rtpRecv;
    EXPECT_TRUE(pumpUntil([&] { return earB.silentAt(1500.0) && earB.hears(1000.0); })) << "B hears A";
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(1500.0); })) << "A hears B";
    EXPECT_LE(bridge.view(sidOf(a)).rtpRecv, before + 5); // the audio left the bridge
    sbc->enableP2P(false);
    va.reset();
    vb.reset();
}

TEST_F(VoiceCallTest, ThreeClientsInARoomEachHearTheOtherTwoAndNotThemselves)
{
    const double tones[3] = {700.0, 1100.0, 1700.0};
    std::vector<Ear> ears;
    for (double hz : tones) ears.push_back(Ear{VoETest::fakeWithTone(hz), {}});
    for (auto& ear : ears) dial("901", ear);
    for (int i = 0; i < 3; ++i) {
        const double other1 = tones[(i + 1) % 3], other2 = tones[(i + 2) % 3];
        EXPECT_TRUE(pumpUntil([&] {
            return ears[i].hears(other1) && ears[i].hears(other2) && ears[i].silentAt(tones[i]);
        })) << "client "
            << i;
    }
}

} // namespace
