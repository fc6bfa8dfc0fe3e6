// Two call clients with the product's media half and the voice engine dial one room through
// devservice's session border controller, each with its own fake device (A's microphone 1 kHz, B's
// 1.5 kHz): each side plays out the other's tone and not its own, A's digits "1#" reach the bridge
// as events 1 and 11, A's line-mute sound plays at A while its send stream is muted, and hanging up
// ends the calls with no voice-engine thread left.
#include "../../../devservice/tests/SbcIntegration/SbcDial.h"
#include "../MediaTestSupport/ScopedMediaHalf.h"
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

using voiptest::pumpUntil;
using voiptest::RecordingClient;

struct Ear {
    RefObj::Ptr<VoETest::Fake> adm;
    std::vector<int16_t> recent;
    double share(double hz)
    {
        auto all = adm->takePlayed(adm->playedAvailable());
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
};

std::shared_ptr<qv::VoE::Channel> voiceOf(RecordingClient& c)
{
    auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::OLCManager::instance().getMediaDispatcher(c.session()));
    return d ? std::dynamic_pointer_cast<qv::VoE::Channel>(d->getEngine(1)) : nullptr;
}

class VoiceCallTest : public VoETest::EngineFixture {};

TEST_F(VoiceCallTest, TwoClientsHearEachOtherThroughTheSbcAndTheBridge)
{
    TestSupport::TempDir dir("tk-voe-call");
    VoETest::writeToneWav(dir, "line_mute.wav", 16000, 1500, 440.0);
    qv::VoIPService::instance().getResourcesManager().setRoot(dir.path);
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Media::ConferenceBridge bridge;
    DevService::Sbc::Settings settings;
    settings.bridge = &bridge;
    auto sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedMediaHalf media(loop);
    ASSERT_EQ(VoETest::voiceThreads(), 0u);

    auto engine = start();
    auto previous = qv::MediaEngineFactory::current();
    qv::MediaEngineFactory::install(std::make_shared<qv::VoE::VoiceEngineFactory>());
    int32_t g722 = -1;
    auto codecs = engine->getCodecs();
    for (size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].payloadType == 9) g722 = static_cast<int32_t>(i);
    ASSERT_GE(g722, 0);

    // One at a time, so each channel takes its own device from the queue.
    Ear earA{VoETest::fakeWithTone(1000.0), {}}, earB{VoETest::fakeWithTone(1500.0), {}};
    modules.push(earA.adm);
    auto a = sbctest::dial(*webApi, *sbc, "900", "Ann", g722);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4) && voiceOf(*a) && voiceOf(*a)->call(); }));
    modules.push(earB.adm);
    auto b = sbctest::dial(*webApi, *sbc, "900", "Bob", g722);
    ASSERT_TRUE(pumpUntil([&] { return b->reached(4) && voiceOf(*b) && voiceOf(*b)->call(); }));
    auto va = voiceOf(*a), vb = voiceOf(*b);
    EXPECT_EQ(va->localSsrc(), a->getSessionId()); // the send stream's SSRC is the conference session id
    // The transport pair has its direct path, signalled through the session's RT filter.
    ASSERT_NE(va->transport(), nullptr);
    EXPECT_NE(va->transport()->direct(), nullptr);

    ASSERT_TRUE(pumpUntil([&] { return earB.hears(1000.0) && earB.silentAt(1500.0); })) << "B hears A";
    ASSERT_TRUE(pumpUntil([&] { return earA.hears(1500.0) && earA.silentAt(1000.0); })) << "A hears B";

    a->sendDTMF("1#");
    const uint32_t sidA = [&] {
        auto info = a->session()->sbcInfo();
        std::lock_guard<std::mutex> g(info->lock);
        return info->sid;
    }();
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sidA).digits.size() >= 2; }));
    EXPECT_EQ(bridge.view(sidA).digits, (std::vector<int32_t>{1, 11}));

    // The own mute: the line sound plays at A, and B's detector drops while it plays.
    va->playLineMuteSound(true);
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(440.0); }));
    EXPECT_TRUE(pumpUntil([&] { return earB.silentAt(1000.0); }));
    EXPECT_TRUE(pumpUntil([&] { return earB.hears(1000.0); })) << "back after the sound";

    va.reset();
    vb.reset();
    a->terminateCall(-1);
    b->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(7) && b->reached(7); }));
    ASSERT_TRUE(pumpUntil([&] { return !bridge.view(sidA).known; }));
    a.reset();
    b.reset();
    TestSupport::drain(loop.ioContext());
    qv::MediaEngineFactory::install(previous);
    qv::VoE::Engine::destroyInstance();
    engine.reset();
    EXPECT_TRUE(pumpUntil([&] { return VoETest::voiceThreads() == 0; })) << VoETest::voiceThreads();
    sbc.reset();
}

TEST_F(VoiceCallTest, ThreeClientsInARoomEachHearTheOtherTwoAndNotThemselves)
{
    TestSupport::TempDir dir("tk-voe-call3");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Media::ConferenceBridge bridge;
    DevService::Sbc::Settings settings;
    settings.bridge = &bridge;
    auto sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedMediaHalf media(loop);
    auto engine = start();
    auto previous = qv::MediaEngineFactory::current();
    qv::MediaEngineFactory::install(std::make_shared<qv::VoE::VoiceEngineFactory>());
    int32_t g722 = -1;
    auto codecs = engine->getCodecs();
    for (size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].payloadType == 9) g722 = static_cast<int32_t>(i);

    const double tones[3] = {700.0, 1100.0, 1700.0};
    std::vector<Ear> ears;
    std::vector<std::unique_ptr<RecordingClient>> clients;
    for (int i = 0; i < 3; ++i) {
        ears.push_back(Ear{VoETest::fakeWithTone(tones[i]), {}});
        modules.push(ears.back().adm);
        clients.push_back(sbctest::dial(*webApi, *sbc, "901", "P" + std::to_string(i), g722));
        auto* c = clients.back().get();
        ASSERT_TRUE(pumpUntil([&] { return c->reached(4) && voiceOf(*c) && voiceOf(*c)->call(); }));
    }
    for (int i = 0; i < 3; ++i) {
        const double other1 = tones[(i + 1) % 3], other2 = tones[(i + 2) % 3];
        EXPECT_TRUE(pumpUntil([&] {
            return ears[i].hears(other1) && ears[i].hears(other2) && ears[i].silentAt(tones[i]);
        })) << "client "
            << i;
    }
    for (auto& c : clients) c->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& c : clients)
            if (!c->reached(7)) return false;
        return true;
    }));
    clients.clear();
    TestSupport::drain(loop.ioContext());
    qv::MediaEngineFactory::install(previous);
    qv::VoE::Engine::destroyInstance();
    engine.reset();
    EXPECT_TRUE(pumpUntil([&] { return VoETest::voiceThreads() == 0; }));
    sbc.reset();
}

} // namespace
